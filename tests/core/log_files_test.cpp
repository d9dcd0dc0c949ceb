/*
 * Drives a window core through opening, writing and closing its logs and compares the files on
 * disk byte for byte. The fixture stops the clock, so the file names are known beforehand, and its
 * helpers compose records and hand them to the core's WriteLogRecords. Most tests close the logs
 * before reading them, because the log writer works behind the callers; FileSoonHolds polls where
 * the logs must stay open. Logs that cannot be opened, or that would share a file, are checked
 * through pane 0's text and the one warning box posted with it.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/dlg_core.h"
#include "app/text.h"
#include "support/dlg_state.h"
#include "support/temp_folder.h"
#include "log/now_text.h"
#include "platform/file_system.h"
#include "support/os_expectations.h"
#include "support/utf8_folder.h"
#include "support/fake_view.h"
#include "tx/sent_bytes.h"

namespace vor {
namespace {

using test::ReadFileBytes;

// std::tm counts years from 1900 and months from 0, so 124 and 2 stand for March 2024.
std::tm At(int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 1;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// The folder as the settings give it, then the separator that joins the log's name.
std::string Joined(const std::string& folder, const std::string& name) {
  return folder + static_cast<char>(kPathSeparator) + name;
}

// The bytes as a RAW record shows them: each as its own character with a space between, so 0x25,
// 0x73 gives "% s".
std::string Sent(std::initializer_list<std::uint8_t> bytes) {
  return ToUtf8(FormatSentBytes(bytes.begin(), bytes.size()));
}

// A window core with the default log settings, the folder given as the settings would give it
// (ending in a separator, like the default "./"), and the clock at 2024-03-01 14:05:09.
class LogFilesTest : public testing::Test {
 protected:
  LogFilesTest() : dlg_(view_) {
    dlg_.SetStartValues();
    test::ChangeSettings(dlg_, [&](Settings& s) {
      s.logPath = FromUtf8(folder_.path() + "/");
      s.logHeader = u"#";
      s.rawName = u"RAW_";
      s.binName = u"BIN_";
    });
    // Each reading gives the same second until a test sets another clock, so both names carry the
    // stamp 20240301140509.
    SetClockForTesting([] { return At(14, 5, 9); });
  }
  ~LogFilesTest() override {
    // Closes the logs also when an ASSERT left the test early. After a test that closed them
    // itself this is a second call, with nothing left to close.
    dlg_.CloseLogFiles();
    SetClockForTesting(nullptr);
  }

  // The folder already ends in "/" and Joined adds another separator. The doubled one is kept
  // because tests compare this path as text with the one the core reports.
  std::string RawPath() const { return Joined(folder_.path() + "/", "RAW_20240301140509.csv"); }
  std::string BinPath() const { return Joined(folder_.path() + "/", "BIN_20240301140509.csv"); }
  std::string Raw() const { return ReadFileBytes(RawPath()); }
  std::string Bin() const { return ReadFileBytes(BinPath()); }

  // The records of a transmission, as the tick composes them on the writer's thread.
  void Transmit(const std::u16string& sent_text, double elapsed_ms, const std::u16string& time) {
    dlg_.WriteLogRecords(TransmissionRecords(sent_text, elapsed_ms, time));
  }
  // The records of one read, as the receiver composes them.
  void Receive(const std::string& bytes) {
    LogRecords records;
    // Pointer and size are passed on, not a C string, so a zero byte inside a read reaches the
    // log.
    WriteByteRecords(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), records);
    dlg_.WriteLogRecords(records);
  }
  // One record handed over on its own.
  void WriteOne(int kind, const LogRecordValues& values) {
    // Kind 2 puts a single byte in the BIN log. Kinds 1 and 3 together give what a transmission
    // gives: a command record in RAW and its time stamp in BIN.
    LogRecords records;
    WriteLogRecord(kind, values, records);
    dlg_.WriteLogRecords(records);
  }

  // The order of these members matters: dlg_ is constructed with view_, so view_ must come first.
  // Destruction runs backwards, so the core is gone before the view and the folder.
  test::TempFolder folder_;
  test::FakeView view_;
  DlgCore dlg_;
};

TEST_F(LogFilesTest, WorkedExampleGivesBothFilesByteForByte) {
  dlg_.OpenLogFiles();
  EXPECT_EQ(ToUtf8(dlg_.RawFile()), RawPath());
  EXPECT_EQ(ToUtf8(dlg_.BinFile()), BinPath());
  EXPECT_EQ(view_.PaneHistory(0),
            std::vector<std::u16string>{FromUtf8("ログファイルを生成しました．" + BinPath())});
  EXPECT_EQ(view_.RunPosted(), 0u) << "no box when both logs were made";

  // Send pressed at 14:05:11 with 31,32,33; the last tick computed 2003.5 ms.
  dlg_.m_connection.m_windowThread.Claim();  // the test is the window's thread
  dlg_.m_connection.m_bConnected = 1;
  dlg_.m_shared.StoreBoundText(IDC_CMD, u"31,32,33");
  // The last tick, from a start stamp of 0 at 10 000 counts a second.
  double elapsed_ms = 0.0;
  dlg_.m_shared.TakeTickJob(20035, 10000, elapsed_ms);
  // 20035 counts at 10 000 a second are 2.0035 s, that is 2003.5 ms, which the records below show
  // in seconds as 2.003500.
  ASSERT_EQ(elapsed_ms, 2003.5);
  // Moved on only after the logs were opened: the names keep 14:05:09 while the record of the send
  // carries 14:05:11.
  SetClockForTesting([] { return At(14, 5, 11); });
  dlg_.OnSend();
  // The device answers OK CR LF.
  const std::string answer = "OK\r\n";
  dlg_.m_receiver.m_receiverThread.Claim();  // the test plays the receiver
  dlg_.TakeReceivedBytes(reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size());
  // An auto-mode line 01 02 at 14:05:12; the tick computed 3004.12 ms.
  Transmit(FromUtf8(Sent({0x01, 0x02})), 3004.12, u"14:05:12");
  dlg_.CloseLogFiles();

  // Records have no line end of their own, so the sent "1 2 3" runs straight into the next
  // record's "3.004120". In the BIN log the answer keeps its CR, and its LF becomes CR LF, which
  // gives "OK\r\r\n".
  EXPECT_EQ(Raw(), "#\r\n2.003500,14:05:11,CMD,1 2 33.004120,14:05:12,CMD,\x01 \x02");
  EXPECT_EQ(Bin(), "2.003500,14:05:11,OK\r\r\n3.004120,14:05:12,");
}

TEST_F(LogFilesTest, FolderWithJapaneseCharactersAndASpaceTakesTheLogs) {
  const std::string dir = folder_.path() + "/ログ 1";
  ASSERT_TRUE(test::CreateFolderUtf8(dir));
  test::ChangeSettings(dlg_, [&](Settings& s) {
    // This folder has no closing separator, unlike the fixture's, so the one before the file name
    // has to come from the core.
    s.logPath = FromUtf8(dir);
    s.rawName = u"生_";
  });
  dlg_.OpenLogFiles();
  Transmit(u"A", 0.0, u"00:00:00");
  dlg_.CloseLogFiles();
  // A search backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the path open.
  EXPECT_EQ(view_.PaneHistory(0).back().rfind(u"ログファイルを生成しました．", 0), 0u);
  std::string bytes;
  EXPECT_EQ(ReadRegularFile(Joined(dir, "生_20240301140509.csv"), 1000, bytes), 0);
  EXPECT_EQ(bytes, "#\r\n0.000000,00:00:00,CMD,A");
}

TEST_F(LogFilesTest, PercentInHeaderAndRecordsIsWrittenAsIs) {
  test::ChangeSettings(dlg_, [&](Settings& s) { s.logHeader = u"#%s%d%%n 時刻"; });
  dlg_.OpenLogFiles();
  Transmit(FromUtf8(Sent({0x25, 0x73})), 0.0, u"00:00:00");
  Receive("%");
  Receive("%s");
  dlg_.CloseLogFiles();
  EXPECT_EQ(Raw(), std::string("#%s%d%%n ") + test::kJikokuLogBytes + "\r\n0.000000,00:00:00,CMD,% s");
  // The two percent signs come from two reads, "%" and then "%s". They are not an escaped pair,
  // and a formatting step would have changed them.
  EXPECT_EQ(Bin(), "0.000000,00:00:00,%%s");
}

TEST_F(LogFilesTest, ReceivedLineEndsAreStoredAsCrLf) {
  dlg_.OpenLogFiles();
  Receive("\n");
  Receive("A\r\nB");
  Receive("\r");
  Receive("\n");
  dlg_.CloseLogFiles();
  // Traced read by read: "\n" gives CR LF, "A\r\nB" gives A CR CR LF B, and the last two reads
  // give CR, then CR LF. A line feed gains its CR whether or not a CR came before it, in the same
  // read or an earlier one.
  EXPECT_EQ(Bin(), "\r\nA\r\r\nB\r\r\n");
}

TEST_F(LogFilesTest, ReceivedZeroByteIsWrittenAsZero) {
  dlg_.OpenLogFiles();
  Receive(std::string("A\0B", 3));
  Receive(std::string(1, '\0'));
  WriteOne(2, {0.0, u"", u"", 0x00});
  WriteOne(2, {0.0, u"", u"", 0x43});
  dlg_.CloseLogFiles();
  // Three bytes from the first read, one from the second and one from each single record, where
  // 0x43 is "C". The length is given because a plain literal would end at the first zero.
  EXPECT_EQ(Bin(), std::string("A\0B\0\0C", 6));
  EXPECT_EQ(Raw(), "#\r\n");
}

TEST_F(LogFilesTest, BytesFrom80ToFFAreWrittenAsThemselves) {
  std::string high;
  // The counter is an int because an eight-bit one could never exceed 0xFF, and the loop would not
  // end.
  for (int b = 0x80; b <= 0xFF; ++b) high.push_back(static_cast<char>(b));
  dlg_.OpenLogFiles();
  Receive(high);
  Transmit(FromUtf8(Sent({0x80, 0xB5, 0xFF})), 0.0, u"00:00:00");
  dlg_.CloseLogFiles();
  EXPECT_EQ(Bin(), high + "0.000000,00:00:00,");
  // Each high byte is one byte in the file too, not the two that UTF-8 would need for these
  // characters.
  EXPECT_EQ(Raw(), "#\r\n0.000000,00:00:00,CMD,\x80 \xB5 \xFF");
}

TEST_F(LogFilesTest, KindsOtherThanOneToThreeWriteNothing) {
  dlg_.OpenLogFiles();
  // The values are ones that a valid kind would write, so the empty result comes from the kind
  // alone.
  for (const int kind : {-1, 0, 4, 5, 1000}) WriteOne(kind, {1000.0, u"14:05:11", u"x", 0x41});
  dlg_.CloseLogFiles();
  EXPECT_EQ(Raw(), "#\r\n");
  EXPECT_EQ(Bin(), "");
}

TEST_F(LogFilesTest, RecordsOutsideTheConnectionAreDropped) {
  Transmit(u"before", 0.0, u"00:00:00");
  WriteOne(1, {1000.0, u"14:05:11", u"before", 0});
  Receive("before");
  // Opening must not bring out records handed over earlier: they are dropped at once, not kept for
  // the next connection.
  dlg_.OpenLogFiles();
  dlg_.CloseLogFiles();
  WriteOne(1, {1000.0, u"14:05:11", u"after", 0});
  WriteOne(3, {1000.0, u"14:05:11", u"after", 0});
  Transmit(u"after", 0.0, u"00:00:00");
  Receive("after");
  dlg_.CloseLogFiles();
  EXPECT_EQ(Raw(), "#\r\n");
  EXPECT_EQ(Bin(), "");
}

TEST_F(LogFilesTest, ConnectingAgainInTheSameSecondContinuesBothFiles) {
  for (const char* rx : {"1", "2"}) {
    dlg_.OpenLogFiles();
    Receive(rx);
    Transmit(u"x", 0.0, u"t");
    dlg_.CloseLogFiles();
  }
  // The second opening appends and writes its header again, directly after the last record.
  EXPECT_EQ(Raw(), "#\r\n0.000000,t,CMD,x#\r\n0.000000,t,CMD,x");
  // The leading "10.000000" is the received "1" followed by the elapsed time "0.000000";
  // "20.000000" is made the same way in the second round.
  EXPECT_EQ(Bin(), "10.000000,t,20.000000,t,");
}

TEST_F(LogFilesTest, NamesComeFromTwoReadingsOfTheClock) {
  int second = 9;
  // Each reading moves the clock on by a second: the first, 09, names the RAW log and the second,
  // 10, the BIN log. The two stamps can therefore differ when a second ends between them.
  SetClockForTesting([&second] { return At(14, 5, second++); });
  dlg_.OpenLogFiles();
  EXPECT_EQ(ToUtf8(dlg_.RawFile()), Joined(folder_.path() + "/", "RAW_20240301140509.csv"));
  EXPECT_EQ(ToUtf8(dlg_.BinFile()), Joined(folder_.path() + "/", "BIN_20240301140510.csv"));
  dlg_.CloseLogFiles();
  EXPECT_TRUE(std::filesystem::exists(Joined(folder_.path() + "/", "BIN_20240301140510.csv")));
}

std::string Reason(int error) { return FileErrorText(error); }

// A run without its logs is told in one warning box too, as pane 0 has it: the first tick's
// text replaces pane 0's within a period.
void ExpectOneWarningBoxAsPane0(test::FakeView& view) {
  EXPECT_TRUE(view.Messages().empty()) << "posted, not shown while connecting";
  // Runs what the core posted, which is when the box appears. Call this helper before anything
  // else writes to pane 0, since the box is compared with the text the pane holds now.
  view.RunPosted();
  const auto boxes = view.Messages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, view.Pane(0));
  EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
}

TEST_F(LogFilesTest, MissingFolderIsReportedForBothLogsAndTheirRecordsAreDropped) {
  const std::string missing = folder_.path() + "/no such folder";
  test::ChangeSettings(dlg_, [&](Settings& s) { s.logPath = FromUtf8(missing); });
  dlg_.OpenLogFiles();
  const std::string raw = Joined(missing, "RAW_20240301140509.csv");
  const std::string bin = Joined(missing, "BIN_20240301140509.csv");
  // Both paths stay readable after the failure, unlike that of an exchange log that could not be
  // opened, which comes back empty.
  EXPECT_EQ(ToUtf8(dlg_.RawFile()), raw);
  EXPECT_EQ(ToUtf8(dlg_.BinFile()), bin);
  EXPECT_EQ(view_.PaneHistory(0),
            std::vector<std::u16string>{FromUtf8("ログファイルを生成できませんでした．" + raw + " (" +
                                                 Reason(test::kErrorNoSuchFolder) + ")，" + bin +
                                                 " (" + Reason(test::kErrorNoSuchFolder) + ")")});
  ExpectOneWarningBoxAsPane0(view_);
  // Writing and closing go on as usual, with nothing to write to.
  WriteOne(1, {1000.0, u"14:05:11", u"x", 0});
  WriteOne(3, {1000.0, u"14:05:11", u"x", 0});
  Transmit(u"x", 0.0, u"t");
  Receive("data");
  dlg_.CloseLogFiles();
  // Neither opening nor writing creates the missing folder.
  EXPECT_FALSE(std::filesystem::exists(missing));
  // Records of a log that was never opened are not counted as lost.
  EXPECT_EQ(dlg_.DisconnectedText(), dlg_.CurrentSettings().port + u"を切断しました");
}

TEST_F(LogFilesTest, OnlyTheLogThatFailedIsReported) {
  // A folder where the RAW log should be: that log cannot be opened, the BIN log can.
  ASSERT_TRUE(std::filesystem::create_directory(RawPath()));
  dlg_.OpenLogFiles();
  EXPECT_EQ(view_.PaneHistory(0),
            std::vector<std::u16string>{FromUtf8("ログファイルを生成できませんでした．" + RawPath() +
                                                 " (" + Reason(kErrorNotRegularFile) + ")")});
  ExpectOneWarningBoxAsPane0(view_);
  Transmit(u"x", 0.0, u"t");
  Receive("OK");
  dlg_.CloseLogFiles();
  // The BIN log takes both the stamp and the answer although its companion failed to open.
  EXPECT_EQ(Bin(), "0.000000,t,OK");
  EXPECT_TRUE(std::filesystem::is_empty(RawPath()));
}

TEST_F(LogFilesTest, AnExchangeLogThatCannotBeCreatedIsNamedAndTheOtherTwoGoOn) {
  // Giving this prefix is what asks for the third log. The fixture leaves it unset, so the other
  // tests work with two files.
  test::ChangeSettings(dlg_, [&](Settings& s) { s.excName = u"EXC_"; });
  const std::string exc = Joined(folder_.path() + "/", "EXC_20240301140509.csv");
  ASSERT_TRUE(std::filesystem::create_directory(exc));
  dlg_.OpenLogFiles();
  EXPECT_EQ(view_.PaneHistory(0),
            std::vector<std::u16string>{FromUtf8("ログファイルを生成できませんでした．" + exc +
                                                 " (" + Reason(kErrorNotRegularFile) + ")")});
  ExpectOneWarningBoxAsPane0(view_);
  EXPECT_EQ(dlg_.ExcFile(), u"") << "no exchange log is named where none is written";
  Transmit(u"x", 0.0, u"t");
  Receive("OK");
  dlg_.CloseLogFiles();
  EXPECT_EQ(Raw(), "#\r\n0.000000,t,CMD,x");
  EXPECT_EQ(Bin(), "0.000000,t,OK");
  EXPECT_TRUE(std::filesystem::is_empty(exc));
}

TEST_F(LogFilesTest, AnExchangeLogInTheFileOfAnotherLogIsNotKept) {
  // The exchange log's name is made to equal the BIN log's, then the RAW log's. With the clock
  // stopped the full paths are equal as well.
  for (const char16_t* name : {u"BIN_", u"RAW_"}) {
    SCOPED_TRACE(ToUtf8(name));
    test::ChangeSettings(dlg_, [&](Settings& s) { s.excName = name; });
    const std::string path = Joined(folder_.path() + "/", ToUtf8(name) + "20240301140509.csv");
    dlg_.OpenLogFiles();
    EXPECT_EQ(view_.Pane(0),
              FromUtf8("交換ログがRAWログかBINログと同じファイルになるため，交換ログを記録しません．" +
                       path));
    EXPECT_EQ(dlg_.ExcFile(), u"");
    dlg_.CloseLogFiles();
    // Both files go, since the next round opens the same paths and would continue what this round
    // wrote.
    std::filesystem::remove(RawPath());
    std::filesystem::remove(BinPath());
  }
#ifndef _WIN32
  // The same file under another name: a hard link in place of the exchange log's.
  test::ChangeSettings(dlg_, [&](Settings& s) { s.excName = u"EXC_"; });
  const std::string exc = Joined(folder_.path() + "/", "EXC_20240301140509.csv");
  // A hard link needs an existing file to point to, so the BIN log is made, empty, before the core
  // opens it.
  std::ofstream(BinPath()).close();
  // The two paths now differ as text but lead to one file, so comparing names alone would not find
  // the clash.
  std::filesystem::create_hard_link(BinPath(), exc);
  dlg_.OpenLogFiles();
  EXPECT_EQ(dlg_.ExcFile(), u"");
  Receive("OK");
  dlg_.CloseLogFiles();
  EXPECT_EQ(Bin(), "OK") << "no exchange row or header in the BIN log";
#endif
}

TEST_F(LogFilesTest, NoExchangeLogGoesWithRawAndBinLogsThatAreNotKept) {
  test::ChangeSettings(dlg_, [&](Settings& s) {
    // RAW and BIN clash with each other here while the exchange log has a file of its own. It is
    // still not created.
    s.rawName = u"LOG_";
    s.binName = u"LOG_";
    s.excName = u"EXC_";
  });
  dlg_.OpenLogFiles();
  Transmit(u"x", 0.0, u"t");
  dlg_.CloseLogFiles();
  EXPECT_FALSE(std::filesystem::exists(Joined(folder_.path() + "/", "EXC_20240301140509.csv")));
  EXPECT_TRUE(view_.Pane(0).starts_with(u"RAWログとBINログが同じファイルになるため"));
}

TEST_F(LogFilesTest, WithoutEXCNameNoThirdFileIsWritten) {
  dlg_.OpenLogFiles();
  Transmit(u"x", 0.0, u"t");
  dlg_.CloseLogFiles();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BIN_20240301140509.csv", "RAW_20240301140509.csv"}));
  EXPECT_EQ(ToUtf8(view_.Pane(0)), "ログファイルを生成しました．" + BinPath());
}

#ifndef _WIN32
// Links and FIFOs that another user of a shared folder could plant.
TEST_F(LogFilesTest, PlantedLinkOrFifoIsALogThatCannotBeOpened) {
  const std::string elsewhere = folder_.path() + "/elsewhere.csv";
  // The link's target does not exist. An open that followed the link would create it, which the
  // last check of this test would show.
  ASSERT_EQ(symlink(elsewhere.c_str(), RawPath().c_str()), 0);
  ASSERT_EQ(mkfifo(BinPath().c_str(), 0600), 0);
  // With a reader present, opening the FIFO for writing would neither block nor fail for want of
  // one. The refusal must then come from its not being a regular file.
  const int reader = open(BinPath().c_str(), O_RDONLY | O_NONBLOCK);
  dlg_.OpenLogFiles();
  EXPECT_EQ(view_.PaneHistory(0),
            std::vector<std::u16string>{FromUtf8(
                "ログファイルを生成できませんでした．" + RawPath() + " (" +
                Reason(kErrorNotRegularFile) + ")，" + BinPath() + " (" +
                Reason(kErrorNotRegularFile) + ")")});
  ExpectOneWarningBoxAsPane0(view_);
  Transmit(u"x", 0.0, u"t");
  Receive("OK");
  dlg_.CloseLogFiles();
  close(reader);
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
}
#endif

// A failure that the log writer reports while the logs are open is told with its log's path.
TEST_F(LogFilesTest, FailuresOfTheLogsAreToldWithTheirPaths) {
  dlg_.OpenLogFiles();
  struct Case {
    LogFailure failure;
    std::string text;
  };
  // Nothing has really failed here: the texts are asked for directly, and the paths are those of
  // the logs just opened. Falling behind has no system error, so its text ends without a reason in
  // brackets.
  const Case cases[] = {
      {{LogFailure::Kind::kWriteFailed, LogId::Raw, kErrorRemoved},
       "ログファイルに書き込めませんでした．" + RawPath() + " (" + Reason(kErrorRemoved) + ")"},
      {{LogFailure::Kind::kWriteFailed, LogId::Bin, kErrorNotOwned},
       "ログファイルに書き込めませんでした．" + BinPath() + " (" + Reason(kErrorNotOwned) + ")"},
      {{LogFailure::Kind::kFellBehind, LogId::Bin, 0},
       "ログファイルへの書き込みが追いつかず，記録できなかったデータがあります．" + BinPath()},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUtf8(dlg_.LogFailureText(c.failure)), c.text);
}

TEST_F(LogFilesTest, TwoLogsInOneFileAreRefused) {
  struct Case {
    const char16_t* raw_name;
    const char16_t* bin_name;
  };
  // The same name, and names that lead to the same file.
  const Case cases[] = {{u"LOG_", u"LOG_"}, {u"sub/../LOG_", u"LOG_"}};
  // The path "sub/../LOG_" resolves only if "sub" exists; without it the second case would fail
  // for a missing folder instead of a shared file.
  ASSERT_TRUE(std::filesystem::create_directory(folder_.path() + "/sub"));
  for (const Case& c : cases) {
    // Each case has its own view and core, so the pane and the count of boxes hold nothing from
    // the case before.
    test::FakeView view;
    DlgCore dlg(view);
    test::ChangeSettings(dlg, [&](Settings& s) {
      s.logPath = FromUtf8(folder_.path());
      s.logHeader = u"#";
      s.rawName = c.raw_name;
      s.binName = c.bin_name;
    });
    dlg.OpenLogFiles();
    EXPECT_EQ(view.Pane(0),
              u"RAWログとBINログが同じファイルになるため，ログを記録しません．" + dlg.BinFile());
    ExpectOneWarningBoxAsPane0(view);
    dlg.WriteLogRecords(TransmissionRecords(u"x", 0.0, u"t"));
    dlg.CloseLogFiles();
    // Neither the header nor the record went into the shared file.
    EXPECT_EQ(ReadFileBytes(folder_.path() + "/LOG_20240301140509.csv"), "");
  }
}

TEST_F(LogFilesTest, RecordsOfSeveralThreadsNeverMix) {
  constexpr int kRecordsPerThread = 300;
  constexpr int kReads = 100;
  constexpr int kTransmitters = 4;
  constexpr int kReceivers = 2;
  const std::string block(256, 'z');
  dlg_.OpenLogFiles();

  std::vector<std::string> commands;
  std::vector<std::string> stamps;
  // Builds the exact text each thread's records must have. Transmitter 2, for example, gives
  // "2.000000,02:00:00,CMD," and forty times "C". The extra round, t == kTransmitters, is for the
  // thread that uses WriteOne, with 9.000000 and 09:09:09.
  for (int t = 0; t <= kTransmitters; ++t) {
    const std::string elapsed = std::to_string(t) + ".000000";
    const std::string time = t < kTransmitters ? "0" + std::to_string(t) + ":00:00" : "09:09:09";
    const std::string text(40, static_cast<char>('A' + t));
    commands.push_back((t < kTransmitters ? elapsed : "9.000000") + "," + time + ",CMD," + text);
    stamps.push_back((t < kTransmitters ? elapsed : "9.000000") + "," + time + ",");
  }

  // Holds the threads back until all are created, so that their writes overlap instead of running
  // one after another.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kTransmitters; ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      const std::u16string text(40, static_cast<char16_t>('A' + t));
      const std::u16string time = FromUtf8("0" + std::to_string(t) + ":00:00");
      for (int i = 0; i < kRecordsPerThread; ++i) {
        Transmit(text, t * 1000.0, time);
      }
    });
  }
  // Records handed over one at a time.
  threads.emplace_back([&] {
    while (!go) std::this_thread::yield();
    const std::u16string text(40, static_cast<char16_t>('A' + kTransmitters));
    for (int i = 0; i < kRecordsPerThread; ++i) {
      WriteOne(1, {9000.0, u"09:09:09", text, 0});
      WriteOne(3, {9000.0, u"09:09:09", text, 0});
    }
  });
  for (int r = 0; r < kReceivers; ++r) {
    threads.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kReads; ++i) Receive(block);
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();
  // Closed only after the joins, so no thread can still hand over a record that would be dropped.
  dlg_.CloseLogFiles();

  // Each file must read as whole records one after another.
  const std::string raw = Raw();
  ASSERT_EQ(raw.substr(0, 3), "#\r\n");
  std::vector<int> raw_counts(commands.size());
  // Starts after the three header bytes and takes off one whole record per round. The expected
  // records differ in their first digit, so at most one can match at a position, and a record
  // broken by another matches none.
  for (std::size_t at = 3; at < raw.size();) {
    std::size_t k = 0;
    while (k < commands.size() && raw.compare(at, commands[k].size(), commands[k]) != 0) ++k;
    // Must stop the test here: k equal to the size would index past the end of both vectors.
    ASSERT_LT(k, commands.size()) << "no whole record at " << at;
    ++raw_counts[k];
    at += commands[k].size();
  }
  for (const int count : raw_counts) EXPECT_EQ(count, kRecordsPerThread);

  const std::string bin = Bin();
  std::vector<int> bin_counts(stamps.size());
  std::size_t received = 0;
  for (std::size_t at = 0; at < bin.size();) {
    // No stamp contains a "z", so each one here is a received byte. One that landed inside a stamp
    // would make the comparison below fail.
    if (bin[at] == 'z') {
      ++received;
      ++at;
      continue;
    }
    std::size_t k = 0;
    while (k < stamps.size() && bin.compare(at, stamps[k].size(), stamps[k]) != 0) ++k;
    ASSERT_LT(k, stamps.size()) << "no whole record at " << at;
    ++bin_counts[k];
    at += stamps[k].size();
  }
  for (const int count : bin_counts) EXPECT_EQ(count, kRecordsPerThread);
  // 2 receivers × 100 reads × 256 bytes are 51200 bytes, none lost or doubled.
  EXPECT_EQ(received, std::size_t{kReceivers} * kReads * block.size());
}

// Polls the file, for the flusher's delay and far beyond it, until it holds the expected bytes.
bool FileSoonHolds(const std::string& path, const std::string& expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ReadFileBytes(path) == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look, as the bytes may have arrived during the final sleep.
  return ReadFileBytes(path) == expected;
}

TEST_F(LogFilesTest, RecordsReachTheFilesWhileTheLogsStayOpen) {
  dlg_.OpenLogFiles();
  // The header arrives on its own, before any record is handed over.
  EXPECT_TRUE(FileSoonHolds(RawPath(), "#\r\n"));
  Transmit(u"1 2", 1000.0, u"14:05:10");
  Receive("OK");
  EXPECT_TRUE(FileSoonHolds(RawPath(), "#\r\n1.000000,14:05:10,CMD,1 2"));
  EXPECT_TRUE(FileSoonHolds(BinPath(), "1.000000,14:05:10,OK"));
  // Once written out, the next record is written out again.
  Receive("!");
  EXPECT_TRUE(FileSoonHolds(BinPath(), "1.000000,14:05:10,OK!"));
  // The writer is still at work, so the bytes seen above did not get there through its ending.
  EXPECT_TRUE(dlg_.m_logWriter.IsRunning());
}

}  // namespace
}  // namespace vor
