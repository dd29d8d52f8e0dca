// The memo pen and eraser. (Being written.)
#include "window/main_window.h"

void Form1::Command3_Click() {}
void Form1::Option1_Click(int) {}
