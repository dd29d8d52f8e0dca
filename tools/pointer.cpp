// Pointer routing and tip dragging. (Being written.)
#include "window/main_window.h"

void Form1::gamen_MouseDown(int, double, double) {}
void Form1::gamen_MouseMove(int, double, double) {}
void Form1::gamen_MouseUp(int, double, double) {}
void Form1::HitTest(double, double) {}
void Form1::DragStep(int, double, double) {}
