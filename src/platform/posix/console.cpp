#include "platform/console.h"

void prepareConsole() {}
