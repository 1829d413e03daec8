#include "screen/player.h"

#include <algorithm>
#include <string>

#include "base/ascii.h"
#include "vocab/control_bytes.h"
#include "vocab/keyword_table.h"

const char kPausePrompt[] = "Press any key to continue...";
const char kMorePrompt[] = "More (Y/n)? ";

namespace {

// The bytes the BBS acts on itself: its display codes, the end of the file,
// and the line feeds it counts for MORE; or, where the codes are drawn, the
// end of the file alone. ESC and all other bytes go to the terminal as they
// are.
bool IsBbsByte(char byte, TerminalRules::BbsCodes codes) {
  switch (codes) {
    case TerminalRules::BbsCodes::kDoneByTheBbs:
      return (IsCodeByte(byte) && byte != kEsc) || byte == kCtrlZ || byte == kLF;
    case TerminalRules::BbsCodes::kDrawn: return byte == kCtrlZ;
  }
  return false;
}

}  // namespace

Player::Player(const CallerProfile* profile, int columns, int rows, Presenter* presenter, bool ice,
               const TerminalRules& rules)
    : profile_(profile),
      screen_(columns, rows, ice, rules),
      presenter_(presenter),
      slice_(presenter->PaceSlice()) {
  // A caller who answered Yes to MORE in their settings gets the prompt.
  std::string_view more = profile->Value(FindKeyword("MORE"));
  more_ = !more.empty() && UpperCaseByte(more[0]) == 'Y';
  screen_.set_listener(this);
}

void Player::RowScrolled(const ScreenRow& row) {
  presenter_->RowScrolled(row);
  ++scrolled_;
}

void Player::Clearing() { EndScreen(ScreenEnd::kClear); }

void Player::EndScreen(ScreenEnd end) {
  // A screen cleared before anything was drawn on it shows nothing, however
  // many clears come in a row; but a file that draws nothing still shows
  // its one screen.
  bool empty = scrolled_ == 0 && (screen_.LooksCleared() || screen_.LastRowShown() < 0);
  if (!empty || (end == ScreenEnd::kFileEnd && !any_shown_)) {
    presenter_->ScreenEnds(screen_, end);
    any_shown_ = true;
  }
  scrolled_ = 0;
  lines_ = 0;
  more_due_ = false;
}

void Player::MarkHere(MarkKind kind) {
  presenter_->Marked({kind, scrolled_ + screen_.cursor_row(), screen_.cursor_column()});
}

// What the BBS sends reaches the screen; a presenter that paces it hears of
// it slice by slice, and the caller may decline the rest on the way. Gives
// how many of the bytes reached the screen.
size_t Player::Send(std::string_view bytes) {
  if (slice_ == 0) {
    screen_.Write(bytes);
    return bytes.size();
  }
  size_t sent = 0;
  while (sent < bytes.size() && !stopped_) {
    size_t n = std::min(slice_, bytes.size() - sent);
    screen_.Write(bytes.substr(sent, n));
    sent += n;
    stopped_ = !presenter_->Arrived(screen_, n);
  }
  return sent;
}

// The BBS writes its prompt where the cursor is, waits for a key, and takes
// the prompt away again with backspaces: as much of it as was shown, and at
// once when the caller declines the rest of the file.
bool Player::Prompt(StopKind kind) {
  MarkHere(kind == StopKind::kPause ? MarkKind::kPause : MarkKind::kMore);
  std::string_view prompt = kind == StopKind::kPause ? kPausePrompt : kMorePrompt;
  size_t shown = Send(prompt);
  if (!stopped_) stopped_ = !presenter_->Stop(screen_, kind);
  std::string erase;
  for (size_t i = 0; i < shown; ++i) erase += "\b \b";
  size_t erased = stopped_ ? 0 : Send(erase);
  screen_.Write(std::string_view(erase).substr(erased));
  lines_ = 0;
  more_due_ = false;
  return !stopped_;
}

bool Player::Play(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && !stopped_) {
    if (more_due_ && !Prompt(StopKind::kMore)) break;
    if (code_ != 0 && bytes[i] == kCtrlZ) {
      // The file ends at its Ctrl-Z, also where a letter would come.
      stopped_ = true;
      break;
    }
    if (code_ != 0) {
      // A letter the tables do not know stands for nothing the BBS fills in.
      int number = FindLetterCode(code_, bytes[i++]);
      code_ = 0;
      if (number != 0) {
        if (codes_) codes_->CodeBegins(number);
        Send(profile_->Value(number));
        if (codes_) codes_->CodeEnds();
      }
      continue;
    }
    size_t run = i;
    TerminalRules::BbsCodes codes = screen_.rules().bbs_codes;
    while (run < bytes.size() && !IsBbsByte(bytes[run], codes)) ++run;
    Send(bytes.substr(i, run - i));
    i = run;
    if (i == bytes.size() || stopped_) break;
    char byte = bytes[i++];
    if (byte == kCtrlZ) {
      stopped_ = true;
    } else if (byte == kLF) {
      Send(std::string_view(&byte, 1));
      if (more_ && more_prompts_ && ++lines_ >= screen_.screen_rows() - 1) more_due_ = true;
    } else if (byte == kCtrlF || byte == kCtrlK) {
      code_ = byte;
    } else {
      int number = FindSingleByteCode(byte);
      if (codes_) codes_->CodeBegins(number);
      DoCode(number);
      if (codes_) codes_->CodeEnds();
    }
  }
  return !stopped_;
}

void Player::DoCode(int number) {
  switch (number) {
    case kPauseKeyword: Prompt(StopKind::kPause); break;
    case kMoreOnKeyword: more_ = true; break;
    case kMoreOffKeyword:
      more_ = false;
      more_due_ = false;
      break;
    case kBellKeyword: MarkHere(MarkKind::kBell); break;
    case kClsKeyword:
      EndScreen(ScreenEnd::kClear);
      screen_.Clear();
      break;
    default: break;  // ABORTON and ABORTOFF: what keys may stop the file
  }
}

void Player::Finish() { EndScreen(ScreenEnd::kFileEnd); }
