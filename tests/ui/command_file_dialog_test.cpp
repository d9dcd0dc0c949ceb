// The file-open dialog for command lists.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "window_fixture.h"

namespace vor::test {
namespace {

class CommandFileDialogTest : public WindowTest {
 protected:
  // Two names match the filter and two do not. The extension cmdx begins like cmd, so it shows
  // that the pattern is compared to its end.
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    for (const char* name : {"a.cmd", "b.cmds", "c.txt", "d.cmdx"}) {
      QFile file(dir_.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }

  // The dialog's file list once it has read the folder.
  QStringList ListedFiles(QFileDialog* dialog) {
    auto* model = dialog->findChild<QFileSystemModel*>();
    EXPECT_NE(model, nullptr);
    if (model == nullptr) return {};
    // The folder is read in the background, so the spy is set up before the folder is changed. The
    // signal may already have come by the time of the check, and then waiting for another would
    // run into the time limit.
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog->setDirectory(dir_.path());
    EXPECT_TRUE(loaded.count() > 0 || loaded.wait());
    QCoreApplication::processEvents();
    const QModelIndex folder = model->index(dir_.path());
    QStringList names;
    for (int row = 0; row < model->rowCount(folder); ++row)
      names << model->index(row, 0, folder).data().toString();
    // Sorting makes the comparison independent of the order in which the model holds its rows.
    names.sort();
    return names;
  }

  QTemporaryDir dir_;
};

TEST_F(CommandFileDialogTest, OneFilterEntryListsCmdAndCmdsFiles) {
  std::optional<std::string> chosen;
  WhenModalOpens([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(filters, nullptr);
    // Both patterns share one entry, so the operator sees the two kinds of file together without
    // switching the filter.
    ASSERT_EQ(filters->count(), 1);
    EXPECT_EQ(filters->currentText(), QStringLiteral("CMDS Files (*.cmd;*.cmds)"));

    EXPECT_EQ(ListedFiles(dialog), QStringList({"a.cmd", "b.cmds"}));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // Types the bare name; the dialog joins it to the folder that ListedFiles has set, which gives
    // the full path expected at the end.
    name->setText(QStringLiteral("b.cmds"));
    static_cast<QDialog*>(dialog)->accept();  // public in QDialog
  });
  // The handler above runs while this call is waiting on the dialog, and the call returns once the
  // dialog is accepted.
  chosen = Dlg().ChooseCommandFile();
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, dir_.filePath("b.cmds").toStdString());
}

TEST_F(CommandFileDialogTest, CancelChoosesNothing) {
  // Cancelling must give no value at all, so that the caller can tell it from a chosen path.
  WhenModalOpens([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(Dlg().ChooseCommandFile().has_value());
}

}  // namespace
}  // namespace vor::test
