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

  QCheckBox* remoteModeCheck() const { return remote_; }
  FlatCombo* optionRestorePort() const { return optionRestorePort_; }
  QPushButton* fixPortButton() const { return fixPortButton_; }
  QPushButton* refreshPortsButton() const { return refreshPortsButton_; }
  QLineEdit* passwordEntry() const { return password_; }
  QPushButton* restoreButton() const { return restoreButton_; }
  FlatCombo* optionRequestType() const { return optionRequestType_; }
  QPushButton* buildRequestButton() const { return buildRequestButton_; }
  QLineEdit* decodeEntry() const { return decode_; }
  QPushButton* decodeButton() const { return decodeButton_; }

 private:
  void buildNormalMode(FormModel& form);
  void buildRemoteMode(FormModel& form);
  void buildGroups(FormModel& form);
  void showGroups(bool answer, bool level, bool settings);

  FormModel& form_;
  QCheckBox* remote_ = nullptr;
  FlatCombo* optionRestorePort_ = nullptr;
  QPushButton* fixPortButton_ = nullptr;
  QPushButton* refreshPortsButton_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* restoreButton_ = nullptr;
  FlatCombo* optionRequestType_ = nullptr;
  QPushButton* buildRequestButton_ = nullptr;
  QLineEdit* decode_ = nullptr;
  QPushButton* decodeButton_ = nullptr;

  std::vector<QWidget*> normal_, remoteMode_, answerGroup_, levelGroup_, settingsGroup_;
};

}  // namespace orv
