// The grid overlay. (Being written.)
#include "window/main_window.h"

void Form1::Command4_Click() {}
