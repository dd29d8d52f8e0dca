// Printing and exit. (Being written.)
#include "window/main_window.h"

void Form1::Command6_Click() {}
void Form1::Command2_Click() {}
