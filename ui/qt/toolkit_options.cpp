/*
 * Names the options that Qt takes from the command line, for the program's own parsing, which runs
 * before the QApplication exists. The flag is true for options followed by a value, such as
 * -platform, and false for bare switches such as -reverse.
 */
#include "ui/qt/toolkit_options.h"

namespace vor {

// QGuiApplication's and QApplication's, with those of the X11 platform.
const std::vector<ToolkitOption>& QtOptions() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<ToolkitOption> options = {
      {"-platform", true},        {"-platformpluginpath", true}, {"-platformtheme", true},
      {"-plugin", true},          {"-qmljsdebugger", true},      {"-qwindowgeometry", true},
      {"-qwindowicon", true},     {"-qwindowtitle", true},       {"-session", true},
      {"-display", true},         {"-geometry", true},           {"-name", true},
      {"-title", true},           {"-visual", true},             {"-style", true},
      {"-stylesheet", true},      {"-dialogs", true},            {"-fontengine", true},
      {"-reverse", false},        {"-widgetcount", false},       {"-nograb", false},
      {"-dograb", false},         {"-sync", false},
  };
  return options;
}

}  // namespace vor
