#pragma once
// A real main window per test. Its close operations record the exit status instead of ending
// the test process.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "ui/qt/widget_text.h"
#include "ui/qt/zarozorad_dlg.h"

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace vor::test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg_ = std::make_unique<CZarozoradDlg>(SettingsFile{});
    dlg_->SetProcessExit([this](int status) { exit_statuses_.push_back(status); });
  }

  CZarozoradDlg& Dlg() { return *dlg_; }

  // Shows the window and waits until it is the active window, so that keys reach it.
  void ShowActive() {
    dlg_->show();
    dlg_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg_.get()));
  }

  QString Text(int id) { return WidgetText(dlg_->Control(id)); }

  std::vector<int> exit_statuses_;

 private:
  std::unique_ptr<CZarozoradDlg> dlg_;
};

// Runs `inspect` on the modal window that the next modal run opens, then makes sure that window
// is gone, so that a test that fails to close it cannot hang.
inline void WhenModalOpens(std::function<void(QWidget*)> inspect) {
  QTimer::singleShot(0, [inspect = std::move(inspect)] {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr) << "no modal window opened";
    inspect(modal);
    QTimer::singleShot(0, [modal] {
      if (modal != nullptr && modal->isVisible()) {
        ADD_FAILURE() << "the modal window stayed open";
        modal->close();
      }
    });
  });
}

// Inspects the modal window that opens while the watch lives, however late it opens: one opened
// by a queued click comes after the call that caused it, where WhenModalOpens would miss it.
class ModalWatch {
 public:
  static constexpr int kLimitMs = 5000;

  explicit ModalWatch(std::function<void(QWidget*)> inspect) {
    QObject::connect(&poll_, &QTimer::timeout, [this, inspect = std::move(inspect)] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      poll_.stop();
      seen_ = true;
      inspect(modal);
    });
    poll_.start(5);
  }

  bool Seen() {
    return QTest::qWaitFor([this] { return seen_; }, kLimitMs);
  }

 private:
  QTimer poll_;
  bool seen_ = false;
};

}  // namespace vor::test
