// The BBS showing a display file to a caller: its own codes done as the BBS
// does them, with the caller's data filled in, and every other byte passed to
// the caller's terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/caller_profile.h"
#include "screen/presenter.h"
#include "screen/screen.h"

// The prompts the BBS shows for PAUSE and, after a screenful, for MORE.
extern const char kPausePrompt[];
extern const char kMorePrompt[];

// Hears each of the BBS's own codes as the player does it. What the BBS
// writes on the screen for a code (a caller's value, a prompt) comes between
// the two calls.
class CodeObserver {
 public:
  virtual ~CodeObserver() = default;
  // The code of keyword `number` (a single-byte code or a letter code with
  // a keyword).
  virtual void CodeBegins(int number) = 0;
  virtual void CodeEnds() = 0;
};

class Player : private ScreenListener {
 public:
  // With `ice`, the screen shows iCE colours: blink is a bright background.
  // The screen is a terminal of `rules`.
  Player(const CallerProfile* profile, int columns, int rows, Presenter* presenter,
         bool ice = false, const TerminalRules& rules = kAnsiBbsTerminal);

  // Shows display bytes; a code may be split between two calls. False once
  // the rest of the file is not to be shown: a Ctrl-Z ended it, or the
  // caller declined at a prompt.
  bool Play(std::string_view bytes);

  // The end of the file: the last screen is shown.
  void Finish();

  void set_code_observer(CodeObserver* observer) { codes_ = observer; }
  // The screen the file is played on, for what follows it more closely.
  Screen* screen() { return &screen_; }
  // Without MORE prompts, which come where the line feeds are counted, as
  // for a display file whose lines were written anew.
  void set_more_prompts(bool on) { more_prompts_ = on; }
  // Whether the caller gets a MORE prompt after a screenful, as things stand.
  bool more_on() const { return more_; }
  // A Ctrl-F or Ctrl-K was the last byte played: the next byte is its letter.
  bool awaiting_letter() const { return code_ != 0; }

 private:
  void RowScrolled(const ScreenRow& row) override;
  void Clearing() override;
  size_t Send(std::string_view bytes);
  bool Prompt(StopKind kind);
  void MarkHere(MarkKind kind);
  void EndScreen(ScreenEnd end);
  void DoCode(int number);

  const CallerProfile* profile_;
  Screen screen_;
  Presenter* presenter_;
  int64_t scrolled_ = 0;    // rows of this screen that scrolled off its top
  bool any_shown_ = false;  // a screen of this file has been shown
  int lines_ = 0;           // line feeds since the last prompt or clear
  bool more_;               // a MORE prompt comes after each screenful
  bool more_due_ = false;   // before the next byte
  char code_ = 0;           // Ctrl-F or Ctrl-K, waiting for its letter
  bool stopped_ = false;
  bool more_prompts_ = true;
  CodeObserver* codes_ = nullptr;
  size_t slice_;  // bytes the screen takes at a time; 0: all at once
};
