// Whether two paths name one file: through links, hard links and different
// spellings of one path. The system's file identity decides where both files
// exist; where neither does yet, their resolved paths do.
#pragma once

bool isSameFile(const char* first, const char* second);
