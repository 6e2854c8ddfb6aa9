#pragma once

#include "ui/dialogs/question_service.h"

#include <QList>

#include <deque>
#include <memory>

namespace halvex::test {

// Answers questions from a script, in order, and records what was asked. With the script
// empty it answers "no answer" (closed beside the dialog).
class ScriptedQuestions : public QuestionService {
 public:
  QCoro::Task<QuestionOutcome> ask(QWidget*, Question question) override {
    asked.append(question);
    QuestionOutcome out;
    if (!script.empty()) {
      out = script.front();
      script.pop_front();
    }
    co_return out;
  }

  void answer(const QString& id) { script.push_back(QuestionOutcome{id, {}}); }
  void dismiss() { script.push_back(QuestionOutcome{}); }
  void fail(const QString& error = QStringLiteral("cannot show")) { script.push_back(QuestionOutcome{{}, error}); }

  // Installs itself as the container's question service.
  static std::shared_ptr<ScriptedQuestions> install(ProviderContainer& container) {
    auto q = std::make_shared<ScriptedQuestions>();
    container.overrideWith(questionServiceProvider,
                           [q](ProviderContainer& c) { return new QuestionServiceHolder(c, q); });
    return q;
  }

  std::deque<QuestionOutcome> script;
  QList<Question> asked;
};

}  // namespace halvex::test
