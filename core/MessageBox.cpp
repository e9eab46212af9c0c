/*
 * Routes message boxes through one process-wide provider pointer. When none is installed, a
 * headless provider writing to stderr is used. A thread-local chain of HeldErrorBoxes objects can
 * take error boxes in place of the provider, while questions always reach the provider.
 */
#include "MessageBox.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

HeadlessMessageBoxProvider& DefaultProvider() {
  static HeadlessMessageBoxProvider provider;
  return provider;
}

MessageBoxProvider*& Installed() {
  static MessageBoxProvider* provider = nullptr;
  return provider;
}

// The innermost holder on this thread; each holder keeps the one it hides in outer_ and restores
// it on destruction, so holders must end in reverse order of creation.
HeldErrorBoxes*& HeldOnThisThread() {
  thread_local HeldErrorBoxes* held = nullptr;
  return held;
}

}  // namespace

HeadlessMessageBoxProvider::HeadlessMessageBoxProvider(int answer)
    : HeadlessMessageBoxProvider(answer, std::cerr) {}

HeadlessMessageBoxProvider::HeadlessMessageBoxProvider(int answer, std::ostream& out)
    : answer_(answer), out_(out) {}

void HeadlessMessageBoxProvider::ShowError(const std::string& text, const std::string& caption) {
  out_ << caption << ": " << text << '\n' << std::flush;
}

int HeadlessMessageBoxProvider::AskYesNo(const std::string& text, const std::string& caption) {
  out_ << caption << ": " << text << " -> " << (answer_ == kIdYes ? "Yes" : "No") << '\n'
       << std::flush;
  return answer_;
}

MessageBoxProvider& CurrentMessageBoxProvider() {
  MessageBoxProvider* installed = Installed();
  return installed != nullptr ? *installed : DefaultProvider();
}

MessageBoxProvider* SetMessageBoxProvider(MessageBoxProvider* provider) {
  MessageBoxProvider* previous = Installed();
  Installed() = provider;
  return previous;
}

HeldErrorBoxes::HeldErrorBoxes() : outer_(HeldOnThisThread()) {
  HeldOnThisThread() = this;
}

HeldErrorBoxes::~HeldErrorBoxes() {
  HeldOnThisThread() = outer_;
}

void HeldErrorBoxes::Hold(const std::string& text) {
  // Every box is counted, but only the first one's text is kept.
  if (count_++ == 0) first_ = text;
}

void ShowErrorBox(const std::string& text, const std::string& caption) {
  if (HeldErrorBoxes* held = HeldOnThisThread()) {
    const int error = errno;  // the failure's number stays for its reporter
    held->Hold(text);
    errno = error;
    return;
  }
  CurrentMessageBoxProvider().ShowError(text, caption);
}

int AskYesNo(const std::string& text, const std::string& caption) {
  // Any answer other than kIdYes from a provider is returned as kIdNo.
  return CurrentMessageBoxProvider().AskYesNo(text, caption) == kIdYes ? kIdYes : kIdNo;
}

void ShowLastErrorBox(const std::string& caption) {
  // The error's text becomes the box's text, so the caller supplies only the caption.
  ShowErrorBox(std::strerror(errno), caption);
}
