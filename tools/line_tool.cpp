// The straight-line tool. (Being written.)
#include "window/main_window.h"

void Form1::Command5_Click() {}
void Form1::Check1_Click(int) {}
void Form1::Option2_Click(int) {}
void Form1::SearchLineSlot() {}
void Form1::LinePress(double, double) {}
void Form1::LineMove(double, double) {}
void Form1::LineRelease(double, double) {}
