// A header graph keeps to itself.
#pragma once
