// The graph layer reaches the layers below it.
#include "graph/node_store.h"
#include "io/file_reader.h"
#include "log/message_log.h"
