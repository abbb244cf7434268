// The program's entry: the application object runs start-up, the message
// loop and shut-down.
#include "app/quorin_app.h"

int main(int argc, char** argv) { return g_App.Run(argc, argv); }
