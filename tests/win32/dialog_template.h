#pragma once
// Reads an extended dialog template (DLGTEMPLATEEX) from a module's resources.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace drv {

struct TemplateItem {
  int id;
  std::wstring cls;  // "Button", "Edit", "Static", ... (ordinal classes by their names)
  std::wstring text;  // or "#n" for a resource ordinal
  DWORD style, ex_style;
  int x, y, cx, cy;
};

struct DialogTemplate {
  DWORD style, ex_style;
  int cx, cy;
  int menu;  // ordinal, 0 when none
  std::wstring caption;
  int point_size;
  int weight;
  int charset;
  std::wstring face;
  std::vector<TemplateItem> items;
};

std::optional<DialogTemplate> ReadDialogTemplate(HMODULE module, int id);

}  // namespace drv
