#pragma once
// The option forms' tests: the process-wide CNC configuration record at its
// defaults in a temporary data root, a batch controller of their own with
// feet in it, an observer that records what it hears, and the user's
// gestures (typing, choosing a list item, clicking).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/BatchedSheetsController.h"
#include "kabrin/PathMap.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"
#include "testsupport/MessageBoxScript.h"
#include "workstation/windowservices/DialogControls.h"

namespace formstest {

class TestController : public CBatchedSheetsController {
 public:
  TestController() = default;
};

// A record of its own over the configuration folder: what was saved.
class StoredConfig : public CCNCConfig {
 public:
  StoredConfig() = default;
};

// Hears every notice of the controller.
class RecordingObserver : public CBatchObserver {
 public:
  void OnConfigurationChanged() override { ++configurationChanges; }
  void OnBatchChanged(CBatchObserver* sender) override { senders.push_back(sender); }

  int configurationChanges = 0;
  std::vector<CBatchObserver*> senders;
};

// Every setting the forms show, at its default.
inline void ResetFormSettings() {
  batchtest::ResetBatchSettings();
  CCNCConfig& config = CCNCConfig::GetReference();
  config.SetFeedRateSet(CCNCConfig::FEED_SET_MANUAL);
  config.SetSlowFeedRate(1270.0f);
  config.SetFastFeedRate(3200.0f);
  config.SetTrimFeedRate(889.0f);
  config.SetFeedRateSet(CCNCConfig::FEED_SET_FIRM);
  config.SetSheetTop(30.5f);
  config.SetPathSpacingTenthsMM(20);
  config.SetStepSpacingTenthsMM(20);
  config.SetTrimPassType(1);
  config.SetPassDirection(1);
  config.SetSmoothing(0);
  config.SetUseFeatures(10);
  config.SetCutoffElevPcnt(70);
  config.SetGCodesGenerated(0);
  config.SetContourPlunge(1);
  config.SetContourNormalizing(1);
  config.SetMinimumZ(0.127f);
  config.SetMaximumZ(35.56f);
  config.SetXZero(40.0f);
  config.SetYZero(10.0f);
  config.SetMaxMachineX(1200.0f);
  config.SetMaxMachineY(2400.0f);
}

// The user's gestures.
inline QLineEdit* Edit(QWidget& form, UINT id) { return qobject_cast<QLineEdit*>(FindControl(form, id)); }
inline QComboBox* List(QWidget& form, UINT id) { return qobject_cast<QComboBox*>(FindControl(form, id)); }
inline void Type(QWidget& form, UINT id, const char* text) { Edit(form, id)->setText(QString::fromUtf8(text)); }
// Choosing an item as the user does: the list reports the choice.
inline void Choose(QWidget& form, UINT id, int index) {
  QComboBox* list = List(form, id);
  list->setCurrentIndex(index);
  emit list->activated(index);
}
inline void ChooseText(QWidget& form, UINT id, const char* text) {
  Choose(form, id, List(form, id)->findText(QString::fromUtf8(text)));
}
// A click does nothing on a disabled button, as for the user.
inline void Click(QWidget& form, UINT id) { qobject_cast<QAbstractButton*>(FindControl(form, id))->click(); }
inline bool Enabled(QWidget& form, UINT id) { return FindControl(form, id)->isEnabled(); }
inline std::vector<QString> Items(QWidget& form, UINT id) {
  std::vector<QString> items;
  QComboBox* list = List(form, id);
  for (int i = 0; i < list->count(); ++i) items.push_back(list->itemText(i));
  return items;
}
inline QString Selected(QWidget& form, UINT id) { return List(form, id)->currentText(); }

// A process locale with a decimal comma (C library and Qt) for as long as
// it lives.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : active_(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  ~DecimalCommaLocale() {
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
  }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
  bool Active() const { return active_; }

 private:
  bool active_;
};

// The script showed exactly one message box, with this text, caption and
// style.
inline void ExpectOneMessage(const testsupport::MessageBoxScript& script, const CString& text, const char* caption,
                             UINT style) {
  ASSERT_EQ(script.Shown().size(), 1u) << text;
  EXPECT_EQ(script.Shown()[0].text, text);
  EXPECT_EQ(script.Shown()[0].caption, caption);
  EXPECT_EQ(script.Shown()[0].style, style) << text;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A temporary data root with the default settings, a controller of the
// tests' own holding three feet, and a recording observer registered first.
class FormsTest : public batchtest::BatchTest {
 protected:
  static constexpr const char* kConfigFolder = "c:\\zoruvavu\\forms\\";

  void SetUp() override {
    BatchTest::SetUp();
    ResetFormSettings();  // the process-wide record exists from here on
    // A folder nothing has opened yet: its settings file appears only when
    // a form saves.
    CCNCConfig::SetConfigFolder(kConfigFolder);
    controller_ = std::make_unique<TestController>();
    controller_->AddBatchObserver(&observer_);
  }
  void TearDown() override {
    controller_.reset();
    ResetFormSettings();
    BatchTest::TearDown();
  }

  void AddFeet(int count) {
    for (int i = 0; i < count; ++i) {
      batchtest::ItemSpec spec;
      spec.side = static_cast<short>(i % 2);
      ASSERT_TRUE(controller_->InsertItem(nullptr, batchtest::MakeItem(spec)));
    }
    observer_.senders.clear();
  }
  // Whether the settings file of the configuration folder exists.
  bool SettingsSaved() const {
    return std::filesystem::exists(kabrin::MapPath(CString(kConfigFolder) + "CNCConfig.dst"));
  }
  // Puts a file where the configuration folder would be, so no settings
  // can be saved.
  void BlockSettingsFolder() {
    CCNCConfig::SetConfigFolder("c:\\blocked\\config\\");
    std::filesystem::create_directories(kabrin::MapPath("c:\\"));
    std::ofstream(kabrin::MapPath("c:\\blocked")) << "a file, not a folder";
  }

  batchtest::RecordingNotifier notices_;
  RecordingObserver observer_;
  std::unique_ptr<TestController> controller_;
};

}  // namespace formstest
