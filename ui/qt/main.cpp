#include "ui/qt/zarozorad_app.h"

// The one application object, there before the toolkit starts.
static vor::CZarozoradApp theApp;

int main(int argc, char** argv) { return theApp.Run(argc, argv); }
