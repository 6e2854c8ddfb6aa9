#pragma once

#include "core/state/provider_container.h"
#include "ui/dialogs/dialog_frame.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace halvex {

struct QuestionButton {
  QString id;
  QString caption;
  ButtonStyle style = ButtonStyle::text;
};

struct Question {
  QString title;
  QString text;
  QList<QuestionButton> buttons;  // left to right
  // Whether a click beside the question closes it without an answer.
  bool dismissible = true;
  // A red warning symbol before the title.
  bool warning = false;
};

struct QuestionOutcome {
  std::optional<QString> answer;  // the button's id; none when closed without an answer
  QString error;                  // set when the question could not be asked
  bool failed() const { return !error.isEmpty(); }
};

// Asks the operator a question. The application shows a dialog; tests script the answers.
class QuestionService {
 public:
  virtual ~QuestionService() = default;
  virtual QCoro::Task<QuestionOutcome> ask(QWidget* from, Question question) = 0;
};

class DialogQuestionService : public QuestionService {
 public:
  QCoro::Task<QuestionOutcome> ask(QWidget* from, Question question) override;
};

class QuestionServiceHolder : public StateHolder {
  Q_OBJECT
 public:
  explicit QuestionServiceHolder(ProviderContainer& c,
                                 std::shared_ptr<QuestionService> service = std::make_shared<DialogQuestionService>())
      : StateHolder(c), _service(std::move(service)) {}
  const std::shared_ptr<QuestionService>& service() const { return _service; }

 private:
  std::shared_ptr<QuestionService> _service;
};

inline const Provider<QuestionServiceHolder> questionServiceProvider{"questionService", true};

// Through the container's question service.
QCoro::Task<QuestionOutcome> askQuestion(ProviderContainer& container, QWidget* from, Question question);

struct ConfirmationRequest {
  QString title;
  QString text;
  QString cancelCaption = QStringLiteral("取消");
  QString confirmCaption = QStringLiteral("删除");
  bool destructive = true;  // the confirm button red rather than the primary colour
  bool warning = false;
};

// A yes/no question: true only when the confirm button was chosen.
QCoro::Task<bool> confirmAction(ProviderContainer& container, QWidget* from, ConfirmationRequest request);

}  // namespace halvex
