#pragma once
// The service tab "Сервис": in normal mode the port choice and the firmware restore, in remote mode
// the request builder and the answer decoder. The mode follows `remoteMode` (followRemoteMode); the group
// below the request type follows the user's pick (followRequestType).
//
// Thread rule: UI thread only.

#include <QWidget>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orv {

class FlatCombo;
class FormModel;

class ServicePage : public QWidget {
  Q_OBJECT
 public:
  explicit ServicePage(FormModel& form, QWidget* parent = nullptr);

  void followRemoteMode();
  void followRequestType();

  QCheckBox* remoteCheckbutton() const { return remote_; }
  FlatCombo* optionRestorePort() const { return optionRestorePort_; }
  QPushButton* btnInstallCOM() const { return btnInstallCOM_; }
  QPushButton* btnUpdateCOM() const { return btnUpdateCOM_; }
  QLineEdit* passwordEntry() const { return password_; }
  QPushButton* btnRestoreFirmware() const { return btnRestoreFirmware_; }
  FlatCombo* optionRequestType() const { return optionRequestType_; }
  QPushButton* btnGeneration() const { return btnGeneration_; }
  QLineEdit* decodeEntry() const { return decode_; }
  QPushButton* btnDecode() const { return btnDecode_; }

 private:
  void buildNormalMode(FormModel& form);
  void buildRemoteMode(FormModel& form);
  void buildGroups(FormModel& form);
  void showGroups(bool answer, bool level, bool settings);

  FormModel& form_;
  QCheckBox* remote_ = nullptr;
  FlatCombo* optionRestorePort_ = nullptr;
  QPushButton* btnInstallCOM_ = nullptr;
  QPushButton* btnUpdateCOM_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* btnRestoreFirmware_ = nullptr;
  FlatCombo* optionRequestType_ = nullptr;
  QPushButton* btnGeneration_ = nullptr;
  QLineEdit* decode_ = nullptr;
  QPushButton* btnDecode_ = nullptr;

  std::vector<QWidget*> normal_, remoteMode_, answerGroup_, levelGroup_, settingsGroup_;
};

}  // namespace orv
