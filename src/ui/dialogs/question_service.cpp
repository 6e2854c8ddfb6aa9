/*
 * Asks the operator a question in a dialog and resumes the awaiting code with the id of the
 * clicked button, or with none. A confirmation becomes a two-button question, goes through the
 * container's service like any other, and its outcome is reduced to a bool at the end.
 */
#include "ui/dialogs/question_service.h"

#include "ui/theme/app_theme.h"
#include "ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvex {

QCoro::Task<QuestionOutcome> DialogQuestionService::ask(QWidget* from, Question question) {
  auto* dialog = new DialogFrame(from, question.title);
  dialog->setObjectName(QStringLiteral("QuestionDialog"));
  dialog->setDismissible(question.dismissible);
  dialog->setMinimumWidth(380);
  dialog->setMaximumWidth(560);
  if (question.warning) {
    // The warning symbol stands before the title.
    auto* icon = new QLabel(dialog);
    icon->setPixmap(tintedPixmap(QStringLiteral("warning"), AppTheme::status().error, 22, dialog->devicePixelRatioF()));
    dialog->headerLayout()->insertWidget(0, icon);
  }
  auto* text = new QLabel(question.text, dialog);
  text->setObjectName(QStringLiteral("QuestionText"));
  // Plain text, so a name holding "<" or "&" is shown as typed and not read as markup.
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  dialog->bodyLayout()->addWidget(text);
  // Held by this coroutine and the click handlers together: the dialog deletes itself on closing,
  // so the answer must live outside it. It stays empty when no button was clicked.
  auto answer = std::make_shared<std::optional<QString>>();
  for (const QuestionButton& b : question.buttons) {
    QPushButton* button = dialog->addButton(b.caption, b.style);
    button->setObjectName(QStringLiteral("answer:") + b.id);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, answer, id = b.id] {
      *answer = id;
      dialog->accept();
    });
  }
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  co_await dialog->run();
  co_return QuestionOutcome{*answer, {}};
}

QCoro::Task<QuestionOutcome> askQuestion(ProviderContainer& container, QWidget* from, Question question) {
  // A copy of the pointer, not a reference, keeps the service alive through the wait even if its
  // holder goes away.
  std::shared_ptr<QuestionService> service = container.read(questionServiceProvider).service();
  auto outcome = co_await service->ask(from, std::move(question));
  co_return outcome;
}

QCoro::Task<bool> confirmAction(ProviderContainer& container, QWidget* from, ConfirmationRequest request) {
  Question q;
  q.title = request.title;
  q.text = request.text;
  q.warning = request.warning;
  q.buttons = {{QStringLiteral("cancel"), request.cancelCaption, ButtonStyle::text},
               {QStringLiteral("confirm"), request.confirmCaption,
                request.destructive ? ButtonStyle::destructive : ButtonStyle::filled}};
  auto outcome = co_await askQuestion(container, from, std::move(q));
  // Closing without an answer leaves an empty optional, which never equals "confirm", so it counts
  // as a no just like "cancel".
  co_return !outcome.failed() && outcome.answer == QStringLiteral("confirm");
}

}  // namespace halvex
