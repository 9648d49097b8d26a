#pragma once
// Message boxes answered from a script for as long as the script lives: it
// records every box (text, caption, style, owner, whether it offered "Do
// not show this message again") and answers each from its list of answers,
// in order. A box found with the list used up is answered as Escape would
// (Cancel, else No, else OK); a question (a box of more than one button)
// answered so is counted, so a test sees a question it did not expect.

#include <deque>
#include <initializer_list>
#include <vector>

#include "mfcgui/MessageBox.h"

namespace testsupport {

class MessageBoxScript {
 public:
  explicit MessageBoxScript(std::initializer_list<int> buttons = {})
      : installation_([this](const MessageBoxRequest& request) { return Answer(request); }) {
    for (int button : buttons) Then(button);
  }

  // The next answer.
  MessageBoxScript& Then(int button, bool doNotShowAgain = false) {
    answers_.push_back({button, doNotShowAgain});
    return *this;
  }

  const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
  // Texts of the boxes shown, in order.
  std::vector<CString> Texts() const {
    std::vector<CString> texts;
    for (const MessageBoxRequest& request : shown_) texts.push_back(request.text);
    return texts;
  }
  int UnansweredQuestions() const { return unansweredQuestions_; }
  int AnswersLeft() const { return static_cast<int>(answers_.size()); }

 private:
  MessageBoxAnswer Answer(const MessageBoxRequest& request) {
    shown_.push_back(request);
    if (!answers_.empty()) {
      const MessageBoxAnswer answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    switch (request.style & MB_TYPEMASK) {
      case MB_OKCANCEL:
      case MB_YESNOCANCEL:
        ++unansweredQuestions_;
        return {static_cast<int>(IDCANCEL), false};
      case MB_YESNO:
        ++unansweredQuestions_;
        return {IDNO, false};
      default:
        return {static_cast<int>(IDOK), false};
    }
  }

  std::deque<MessageBoxAnswer> answers_;
  std::vector<MessageBoxRequest> shown_;
  int unansweredQuestions_ = 0;
  CScopedMessageBoxAnswerer installation_;
};

}  // namespace testsupport
