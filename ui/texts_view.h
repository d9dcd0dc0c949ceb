#pragma once
// The texts half of a window's DlgView, the same for every toolkit: each text goes through one
// latest-wins driver, and the window supplies only the toolkit's part of it.
#include <string>

#include "app/dlg_view.h"
#include "ui/latest_wins_texts.h"

namespace vor {

class TextsView : public DlgView, protected LatestWinsTexts::Toolkit {
 public:
  void SetPaneText(int pane, std::u16string text) final {
    m_postedTexts.Post({TextTarget::Kind::Pane, pane}, std::move(text));
  }
  void SetPaneNote(int pane, std::u16string text) final {
    m_postedTexts.Post({TextTarget::Kind::PaneNote, pane}, std::move(text));
  }
  void SetControlText(int control_id, std::u16string text) final {
    m_postedTexts.Post({TextTarget::Kind::Control, control_id}, std::move(text));
  }
  void SetControlTextSource(int control_id, const TextSource& source) final {
    m_postedTexts.Post({TextTarget::Kind::Control, control_id}, &source);
  }
  void SetControlTip(int control_id, std::u16string text) final {
    m_postedTexts.Post({TextTarget::Kind::Tip, control_id}, std::move(text));
  }

 protected:
  LatestWinsTexts m_postedTexts{*this};
};

}  // namespace vor
