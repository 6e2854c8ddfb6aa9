/*
 * Declares the form that collects one address or a range and emits the resulting entries. The mode
 * flag, the checked segment and the visible row belong together and change through setRangeMode.
 * Pressing the add button runs _submit, which emits submitted only when there is at least one
 * entry.
 */
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "features/workspace/domain/projector_entry.h"

class QPushButton;

namespace halvex {

class FormField;

// "手动添加": one address or a range inside one /24.
class ManualAddTab : public QWidget {
  Q_OBJECT
 public:
  explicit ManualAddTab(QStringList existingIps, QWidget* parent = nullptr);

  bool rangeMode() const { return _rangeMode; }
  void setRangeMode(bool range);
  FormField* ipField() const { return _ip; }
  FormField* startIpField() const { return _startIp; }
  FormField* endIpField() const { return _endIp; }
  FormField* portField() const { return _port; }
  FormField* loginField() const { return _login; }
  FormField* passwordField() const { return _password; }
  QPushButton* addButton() const { return _add; }
  QPushButton* cancelButton() const { return _cancel; }
  QPushButton* singleSegment() const { return _single; }
  QPushButton* rangeSegment() const { return _range; }

 signals:
  // The entries of a press of 添加 that passed the rules.
  void submitted(const QList<ProjectorEntry>& entries);
  // Emitted by the cancel button; the tab closes nothing itself.
  void cancelled();

 private:
  void _submit();

  // The addresses as they were when the tab was built. Its length also counts as the number of
  // projectors held, so it needs one item per projector.
  QStringList _existingIps;
  bool _rangeMode = false;
  // The widgets below are created in the constructor and deleted by their Qt parents.
  QPushButton* _single;
  QPushButton* _range;
  QWidget* _singleRow;
  QWidget* _rangeRow;
  FormField* _ip;
  FormField* _startIp;
  FormField* _endIp;
  FormField* _port;
  FormField* _login;
  FormField* _password;
  QPushButton* _cancel;
  QPushButton* _add;
};

}  // namespace halvex
