#pragma once
// What the main window offers the handlers and workers: texts, message boxes, the data exchange.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "res/resource_ids.h"

namespace vor {

enum class MessageIcon { None, Warning };

// A text that is made only when it is shown: a worker that changes a control often hands over
// its source, and the window asks the source for the text when it next shows the control.
class TextSource {
 public:
  // Any thread.
  virtual std::u16string Text() const = 0;

 protected:
  ~TextSource() = default;
};

class DlgView {
 public:
  virtual ~DlgView() = default;

  // Any thread, never waits; the newest text for a pane or control wins.
  virtual void SetPaneText(int pane, std::u16string text) = 0;
  virtual void SetControlText(int control_id, std::u16string text) = 0;
  // The same for a text made from its source when shown; the source outlives the view.
  virtual void SetControlTextSource(int control_id, const TextSource& source) = 0;
  // The tooltip of a control; a note that a pane's tooltip adds below the pane's text. The same
  // rules.
  virtual void SetControlTip(int control_id, std::u16string text) = 0;
  virtual void SetPaneNote(int pane, std::u16string text) = 0;

  // Any thread, never waits: the action runs on the user-interface thread, after what that
  // thread is doing and in the order posted. Actions not yet run when the window goes are dropped.
  virtual void Post(std::function<void()> action) = 0;

  // User-interface thread only.
  virtual void ShowMessageBox(const std::u16string& text, MessageIcon icon) = 0;
  // true: controls to members; false: members to controls.
  virtual void UpdateData(bool save_and_validate) = 0;
  // The file-open dialog for command lists: the chosen path (UTF-8), or nothing when cancelled.
  virtual std::optional<std::string> ChooseCommandFile() = 0;

  // The log writer's thread, in the logs' order, once per list line the tick logged: how many of
  // its `count` bytes went out. A window shows this through the texts; a program without one
  // counts it.
  virtual void CommandWritten(std::uint32_t /*line*/, std::size_t /*count*/,
                              std::size_t /*written*/) {}
};

}  // namespace vor
