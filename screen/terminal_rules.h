// The screen's rules as a terminal: what a character in the last column, each
// cursor control, a scroll, a clear, a control byte and each parameter of the
// colour sequence do. Terminals differ in just these, so the screen reads
// them from here and decides none of them where it acts.
//
// Each choice names the outcomes that the screen carries out. A terminal of
// another kind adds its outcome to a choice and its handling where the screen
// reads the choice (a switch there, so that the compiler finds every place),
// and a constant of its own beside kAnsiBbsTerminal. The table of cases in
// screen_test.cc shows each rule with the bytes that bring it out.
#pragma once

struct TerminalRules {
  // A character that fills the last column.
  enum class LastColumn {
    // The cursor stays on the character, and the next character is drawn at
    // the start of the next row, so that art exactly as wide as the screen,
    // with a line end after each row, shows as drawn. Until then the wrap is
    // pending: CR, LF, backspace, ESC 8 and every sequence but a colour end
    // it; TAB, ESC 7 and the sequences of private modes leave it.
    kWrapPending,
    // The cursor goes to the start of the next row at once, scrolling on the
    // last row: a full row followed by CR LF leaves a blank row under it.
    kWrapsAtOnce,
    // As kWrapPending, but the waiting cursor stands past the last column:
    // backspace and ESC [ D count from there, and ESC [ K and ESC [ J erase
    // nothing of its row. Only what moves the cursor ends the wrap: the
    // erases, ESC [ s and ESC 7 leave it.
    kWrapPendingPastEnd,
  };

  // ESC [ ? 7 l and ESC [ ? 7 h, which switch the wrap at the last column
  // off and on.
  enum class AutoWrap {
    kAlwaysOn,  // read past, as every private mode's sequence is
    // While it is off, a character in the last column leaves the cursor
    // there, and the next one is drawn over it; one that comes where a wrap
    // waited from before is not drawn. ESC c switches it on.
    kSwitched,
  };

  // CR.
  enum class CarriageReturn {
    kToFirstColumn,  // and a pending wrap ends
    kIgnored,        // read past: LF alone returns
  };

  // LF.
  enum class LineFeed {
    // One row down in the same column (see Bottom for the last row), and a
    // pending wrap ends: CR is what returns to the first column.
    kDownEndingWrap,
    // One row down in the same column, and a pending wrap stays: the next
    // character goes to the start of the row under that.
    kDownKeepingWrap,
    // To the first column of the next row, as CR LF.
    kNewLine,
  };

  // TAB.
  enum class Tab {
    // To the next column that is a multiple of 8, at most the last column,
    // painting nothing; a pending wrap stays.
    kToNextStop,
    // Spaces in the current colours up to the next column that is a multiple
    // of 8, as characters, so that they wrap as characters do.
    kPaintsToNextStop,
    // Eight columns on from where the cursor is, at most to the last column,
    // painting nothing.
    kEightOn,
  };

  // Backspace.
  enum class Backspace {
    // One column left of where the cursor stands, none from the first; a
    // pending wrap ends, so from the last column the cursor goes to the one
    // before it, or with kWrapPendingPastEnd to the last column itself.
    kLeftEndingWrap,
    kDrawn,  // as its character of code page 437, a character like any other
    // The same, and from the first column of a row that a wrap went on to,
    // to the last column of the row above; rows inserted or deleted under
    // that row, or its moving down, end that, as an erase of it whole does.
    kLeftAcrossWrap,
  };

  // ESC followed by another byte than [.
  enum class LoneEscape {
    // The two are read as one: ESC 7 and ESC 8 save and restore the cursor
    // (see SaveRestore), and the others show nothing.
    kReadWithTheNext,
    // ESC alone is read past, and the byte after it is read as any other.
    kDropped,
  };

  // ESC [ K (each mode) and ESC [ J and ESC [ 1 J; ESC [ 2 J is ClearScreen.
  enum class Erase {
    kErases,   // the cells asked for, blank on the current background
    kIgnored,  // read past
  };

  // ESC [ A, B, C, D (up, down, right, left) and ESC [ H, f (to a place).
  enum class CursorMove {
    kStopsAtEdge,  // a move past an edge ends on it; no move scrolls
    // On the page that grows (Bottom::kGrows), from its top: a move below
    // its last row grows it down to there, as far as it may grow; the other
    // edges stop a move.
    kOnThePage,
  };

  // LF, or a pending wrap, on the last row.
  enum class Bottom {
    // The top row leaves the screen, to the listener or the scrollback, and
    // every other row moves up one.
    kScrolls,
    // The screen is a page that grows a row, blank on black, and nothing
    // leaves its top, up to kMaxPageCells cells; past them it scrolls.
    kGrows,
  };

  // The row that a scroll brings in at the bottom.
  enum class NewRow {
    kCurrentBackground,  // blanks on the background of the colours in force
    kBlack,              // blanks on black, whatever the colours
    // Blanks on black when a character's wrap brought it in, on the current
    // background when LF did.
    kBlackAfterWrap,
  };

  // ESC [ 2 J.
  enum class ClearScreen {
    // Every cell blank on the current background, and the cursor home, as
    // ANSI.SYS does, which the art was drawn for.
    kClearsAndHomes,
    // Every cell blank, and the cursor where it was, a pending wrap too.
    kClearsInPlace,
    // The page starts anew, blank on black and as high as the screen was at
    // first, with the cursor home: what was drawn before is no more shown,
    // so no screen ends, unless rows left its top at the page's bound.
    kStartsPageAnew,
  };

  // ESC [ J and ESC [ 1 J.
  enum class PartialClear {
    kAsAsked,      // from the cursor to the end, or from the start to the cursor
    kWholeScreen,  // as ESC [ 2 J
  };

  // ESC [ 1 K and ESC [ 2 K.
  enum class LineErase {
    kAsAsked,    // from the start of the row to the cursor, or the whole row
    kToLineEnd,  // as ESC [ K, from the cursor to the end of the row
  };

  // A byte inside ESC [ that is no digit, no ';' and no final byte.
  enum class StrayByte {
    // ? = > < mark a private mode's sequence, which is read past; the other
    // bytes from space to '?' are read past; a control byte ends the
    // sequence and is drawn.
    kReadPast,
    // It ends the sequence and is lost: ESC [ ? 7 h shows "7h".
    kEndsSequence,
  };

  // The byte 0.
  enum class Nul {
    kDrawn,    // as a character, which shows blank, and the cursor moves on
    kIgnored,  // nothing drawn, the cursor stays
  };

  // The bytes below 32 that move no cursor, but NUL, and 127. (ESC opens a
  // sequence; inside one that it leaves unfinished, it is one of these.)
  enum class ControlBytes {
    kDrawn,  // as their characters of code page 437 (1 a face, 14 a note)
    // The same, but BEL (7) sounds and draws nothing, and the cursor stays.
    kDrawnButBell,
    kIgnored,  // nothing drawn, the cursor stays
  };

  // A byte below 32, 127 or one above it inside an escape sequence.
  enum class ControlInSequence {
    // The sequence ends unfinished, and the byte is put as outside one.
    kEndsSequence,
    // A byte below 32 is carried out and the sequence goes on; CAN (24)
    // and SUB (26) end it, drawing nothing, and ESC begins a new one. 127
    // and the bytes above it are read past.
    kCarriedOut,
  };

  // ESC and the bytes after it, but ESC [.
  enum class Escapes {
    // ESC 7 and ESC 8 save and restore the cursor; ESC and any other byte
    // show nothing.
    kSaveRestoreOnly,
    // As a VT100 reads them. ESC D goes down a row and ESC M up one, each
    // scrolling at the edge; ESC E is CR LF; ESC c resets the terminal,
    // clearing the screen; ESC # 8 fills the screen with E. Bytes 32-47
    // after ESC are read up to the byte that ends them (ESC ( 0 shows
    // nothing). ESC ], X, ^ and _ open a string that is not shown, which
    // ends at the next ESC, or at BEL after ESC ]; ESC P opens one that
    // ends at ESC \. A sequence ESC [ with one of the bytes 32-47 in it
    // does nothing.
    kVt100,
  };

  // ESC ( 0 and ESC ) 0, which make the first and the second character set
  // a VT100's special graphics, and SO (14) and SI (15), which shift to the
  // second and back to the first.
  enum class CharacterSets {
    kIgnored,  // read past: every byte draws its own character
    // In the special graphics, the bytes + , - . 0 ` a f g and j to ~ draw
    // the arrows, the block, the shades, the lines and corners of the boxes
    // and the signs that they stand for, as code page 437 has them (the
    // diamond as its suit's); ESC ( B makes the set ASCII again, as ESC c
    // makes both, and another byte after ESC ( leaves it as it was.
    kSpecialGraphics,
  };

  // The BBS's own codes among the control bytes: Ctrl-A (PAUSE), Ctrl-F and
  // Ctrl-K (a letter code), the others to Ctrl-G and Ctrl-L, and the line
  // feeds that a MORE prompt counts. Ctrl-Z ends the file in every kind.
  enum class BbsCodes {
    kDoneByTheBbs,  // the BBS does them, and the screen never sees them
    // The screen draws them as ControlBytes says, and no MORE prompt comes:
    // what shows the file knows no BBS.
    kDrawn,
  };

  // SGR 1, 2 and 22.
  enum class Intensity {
    kFaintEndsBold,  // 1 makes the foreground bright; 2 and 22 end it
    kBoldOnly,       // 1 makes the foreground bright; 2 and 22 are read past
    // 1 makes the foreground bright, and 22 ends it; 2, faint beside bold,
    // leaves the colour as it is.
    kFaintBesideBold,
  };

  // SGR 5, 6 and 25.
  enum class Blink {
    // 5 and 6 blink (with iCE colours: brighten the background); 25 ends it.
    kSlowOrFast,
    kSlowOnly,  // 5 blinks; 6 and 25 are read past
  };

  // SGR 7 and 27.
  enum class Reverse {
    kSwapsColours,  // 7 draws and erases with the two colours swapped; 27 ends it
    // 7 sets black on light grey, whatever the colours were, and ends bold
    // and blink; 27 is read past.
    kBlackOnLightGrey,
    // 7 draws with the two colours swapped after bold has brightened the
    // foreground, so that it shows as the background, and erases without
    // them swapped; 27 ends it.
    kSwapsDrawnColours,
  };

  // SGR 8 and 28.
  enum class Conceal {
    kIgnored,  // read past: concealed text is drawn
    // 8 draws characters as blanks on the background; 28 and 0 end it.
    kBlanks,
  };

  // SGR 39 and 49.
  enum class DefaultColours {
    kKnown,    // the foreground light grey, the background black
    kIgnored,  // read past
  };

  // SGR 90-97 and 100-107.
  enum class BrightColours {
    kKnown,    // the bright colours 8-15, as foreground and as background
    kIgnored,  // read past
  };

  // SGR 38 and 48: 38;5;n, one of xterm's 256 colours, and 38;2;r;g;b.
  enum class ExtendedColours {
    // The nearest of the 16 colours, as a caller's terminal of the period had
    // no more. One without all of its parameters takes only the one after it
    // (the 5 or the 2), and the rest are read as parameters of their own.
    kNearestOfSixteen,
    // The same, but bold leaves an RGB foreground as it was given, as it
    // brightens only the colours of the palette; and a value above 255 is
    // no colour: 38;5 without one of 0-255 is the default colour, and 38;2
    // without three takes the 2 alone.
    kNearestOfSixteenRgbNotBold,
    // 38 and 48 mean nothing, and the parameters after them are read each
    // as one of its own: 38;5;n blinks, and an n of 30-47 is a colour.
    kEachParameterAlone,
  };

  // The colour that a cell keeps of those that ExtendedColours and
  // PabloColours read.
  enum class ExactColours {
    kNearestOfSixteen,  // the nearest of the 16 alone
    // The colour as given, beside the nearest of the 16, in the place of the
    // palette's colour until a colour of the palette (30-37, 39 or 90-97 for
    // a foreground, 40-47, 49 or 100-107 for a background) or 0 ends it; bold
    // leaves it as given, reverse swaps it with the other.
    kInPlaceOfPalette,
    // The colour as given, over the palette's colour, which stays beneath it:
    // 0, 1 and 30-37 end a foreground, 0, 5 and 40-47 a background; under
    // reverse the palette's colours show; black is no colour.
    kOverPalette,
  };

  // The number of a sequence's parameter.
  enum class ParameterSize {
    kLarge,  // as written, up to a million
    // A byte, as ANSI.SYS keeps it: the number modulo 256, so that ESC [
    // 300 C moves 44 columns and 286 is 30.
    kByte,
  };

  // ESC [ n M: a line's sequence, or music.
  enum class LineSequences {
    kIgnored,  // read past
    // ESC [ n M deletes n rows at the cursor's: those under them move up,
    // and blank rows on the current background come in at the bottom. The
    // cursor stays where it was, a pending wrap too.
    kDeleteLines,
    // ANSI music: ESC [ M or ESC [ N, then the tune up to a Ctrl-N (14),
    // played silently; the tune is not drawn.
    kMusic,
  };

  // ESC [ n @, P, X, L, S, T and b, which edit the screen, and the moves
  // ESC [ n E, F, G, `, d and Z.
  enum class EditingSequences {
    kIgnored,  // read past
    // As a VT100 does them. @ inserts n blanks at the cursor, P deletes n
    // characters there, X erases n, L inserts n rows at the cursor's, and S
    // and T scroll the screen up and down n rows: each brings in blanks on
    // the current background and leaves the cursor where it was, a pending
    // wrap too. b draws the character just drawn n times more, up to the
    // end of its row, if it is one of ASCII; after anything else but a
    // sequence the terminal does not know, it does nothing. E and F go n
    // rows down and up, to the first column; G and ` go to column n, d to
    // row n, and Z back to the tab stop before the cursor.
    kCarriedOut,
  };

  // PabloDraw's colours: ESC [ 0 ; r ; g ; b t a background, ESC [ 1 ; r ;
  // g ; b t a foreground.
  enum class PabloColours {
    kIgnored,           // read past
    kNearestOfSixteen,  // the nearest of the 16 colours
  };
  // (A parameter left out is 0, one above 255 is 0, and those after the
  // fourth are read past.)

  // The pixels of an image of the screen, when a SAUCE record read asks for
  // the display's aspect ratio (AR 01).
  enum class ImageAspect {
    kSquarePixels,  // as the font has them, whatever the record asks
    // Stretched as a 4:3 display showed them (see PngPage::set_stretched).
    kAsTheRecordAsks,
  };

  // ESC 7 and ESC [ s save the cursor, ESC 8 and ESC [ u restore it.
  enum class SaveRestore {
    // The row and column alone, not the colours; home until saved. As every
    // sequence but a colour, ESC [ s and ESC [ u end a pending wrap, and ESC
    // 8 ends it too; ESC 7 leaves it.
    kPosition,
    // The same, but by ESC [ s and ESC [ u alone: ESC 7 and ESC 8 are read
    // past.
    kSequencesOnly,
    // The row, the column, the colours and the character sets, home in the
    // first colours until saved. ESC [ s and ESC 7 leave a pending wrap, ESC [ u and ESC 8 end
    // it.
    kPositionAndColours,
  };

  LastColumn last_column;
  AutoWrap auto_wrap;
  CarriageReturn carriage_return;
  LineFeed line_feed;
  Tab tab;
  Backspace backspace;
  LoneEscape lone_escape;
  Erase erase;
  CursorMove cursor_move;
  Bottom bottom;
  NewRow new_row;
  ClearScreen clear_screen;
  PartialClear partial_clear;
  LineErase line_erase;
  StrayByte stray_byte;
  Nul nul;
  ControlBytes control_bytes;
  BbsCodes bbs_codes;
  ParameterSize parameter_size;
  ControlInSequence control_in_sequence;
  Escapes escapes;
  CharacterSets character_sets;
  // The parameters of the colour sequence; 0, 30-37 and 40-47 are known to
  // every terminal.
  Intensity intensity;
  Blink blink;
  Reverse reverse;
  Conceal conceal;
  DefaultColours default_colours;
  BrightColours bright_colours;
  ExtendedColours extended_colours;
  SaveRestore save_restore;
  LineSequences line_sequences;
  EditingSequences editing_sequences;
  PabloColours pablo_colours;
  ExactColours exact_colours;
  ImageAspect image_aspect;

  bool operator==(const TerminalRules&) const = default;
};

// The ANSI terminal that a BBS's caller runs, as it shows display files and
// ANSI art.
inline constexpr TerminalRules kAnsiBbsTerminal = {
    .last_column = TerminalRules::LastColumn::kWrapPending,
    .auto_wrap = TerminalRules::AutoWrap::kAlwaysOn,
    .carriage_return = TerminalRules::CarriageReturn::kToFirstColumn,
    .line_feed = TerminalRules::LineFeed::kDownEndingWrap,
    .tab = TerminalRules::Tab::kToNextStop,
    .backspace = TerminalRules::Backspace::kLeftEndingWrap,
    .lone_escape = TerminalRules::LoneEscape::kReadWithTheNext,
    .erase = TerminalRules::Erase::kErases,
    .cursor_move = TerminalRules::CursorMove::kStopsAtEdge,
    .bottom = TerminalRules::Bottom::kScrolls,
    .new_row = TerminalRules::NewRow::kCurrentBackground,
    .clear_screen = TerminalRules::ClearScreen::kClearsAndHomes,
    .partial_clear = TerminalRules::PartialClear::kAsAsked,
    .line_erase = TerminalRules::LineErase::kAsAsked,
    .stray_byte = TerminalRules::StrayByte::kReadPast,
    .nul = TerminalRules::Nul::kDrawn,
    .control_bytes = TerminalRules::ControlBytes::kDrawn,
    .bbs_codes = TerminalRules::BbsCodes::kDoneByTheBbs,
    .parameter_size = TerminalRules::ParameterSize::kLarge,
    .control_in_sequence = TerminalRules::ControlInSequence::kEndsSequence,
    .escapes = TerminalRules::Escapes::kSaveRestoreOnly,
    .character_sets = TerminalRules::CharacterSets::kIgnored,
    .intensity = TerminalRules::Intensity::kFaintEndsBold,
    .blink = TerminalRules::Blink::kSlowOrFast,
    .reverse = TerminalRules::Reverse::kSwapsColours,
    .conceal = TerminalRules::Conceal::kIgnored,
    .default_colours = TerminalRules::DefaultColours::kKnown,
    .bright_colours = TerminalRules::BrightColours::kKnown,
    .extended_colours = TerminalRules::ExtendedColours::kNearestOfSixteen,
    .save_restore = TerminalRules::SaveRestore::kPosition,
    .line_sequences = TerminalRules::LineSequences::kIgnored,
    .editing_sequences = TerminalRules::EditingSequences::kIgnored,
    .pablo_colours = TerminalRules::PabloColours::kIgnored,
    .exact_colours = TerminalRules::ExactColours::kNearestOfSixteen,
    .image_aspect = TerminalRules::ImageAspect::kSquarePixels,
};

// The other kinds, each by what it does otherwise than the BBS's terminal.

// DOS's console, as DOSBox shows it: ANSI.SYS on the PC's text screen.
// Seen there: a character in the last column wraps at once, and a scroll
// brings in a black row whatever the colours; TAB is written as spaces in
// the current colours; every ESC [ J clears it all and homes, and every ESC
// [ K erases to the end of the row; of the colours only 0, 1, 5, 7 and
// 30-47 (8, 39, 49, 90-107, 38 and 48 change nothing, and the parameters
// after 38 and 48 are read each as one of its own); 7 is black on light
// grey, whatever the colours were; a parameter is a byte, its
// number modulo 256; a byte that a sequence does not know (the ? of a
// private mode, a control byte) ends it and is lost; NUL shows as the blank
// that it is in code page 437, and BEL draws nothing; LF goes down and no
// more; ESC 7 and ESC 8 do nothing; a BBS's ANSI music is played (here
// silently) and its tune not shown.
inline constexpr TerminalRules kDosTerminal = [] {
  TerminalRules rules = kAnsiBbsTerminal;
  rules.last_column = TerminalRules::LastColumn::kWrapsAtOnce;
  rules.tab = TerminalRules::Tab::kPaintsToNextStop;
  rules.new_row = TerminalRules::NewRow::kBlack;
  rules.partial_clear = TerminalRules::PartialClear::kWholeScreen;
  rules.line_erase = TerminalRules::LineErase::kToLineEnd;
  rules.stray_byte = TerminalRules::StrayByte::kEndsSequence;
  rules.intensity = TerminalRules::Intensity::kBoldOnly;
  rules.blink = TerminalRules::Blink::kSlowOnly;
  rules.control_bytes = TerminalRules::ControlBytes::kDrawnButBell;
  rules.reverse = TerminalRules::Reverse::kBlackOnLightGrey;
  rules.parameter_size = TerminalRules::ParameterSize::kByte;
  rules.default_colours = TerminalRules::DefaultColours::kIgnored;
  rules.bright_colours = TerminalRules::BrightColours::kIgnored;
  rules.extended_colours = TerminalRules::ExtendedColours::kEachParameterAlone;
  rules.save_restore = TerminalRules::SaveRestore::kSequencesOnly;
  rules.line_sequences = TerminalRules::LineSequences::kMusic;
  return rules;
}();

// A VT100-style terminal, as tmux (and xterm) shows it. Seen in tmux: the
// wrap waits for the next character, past the last column, so that
// backspace and ESC [ D from there reach the last column and ESC [ K
// erases nothing, and a backspace from the row that a wrap went on to goes
// back to the row above; LF keeps it waiting, and only a move of the
// cursor ends it; ESC [ ? 7 l switches the wrap off. A row that a wrap scrolls in is
// black, one that LF scrolls in has the current background. NUL, the other
// control bytes and DEL are read past (VT and FF, line feeds to tmux, are
// the BBS's codes and never reach it); a control byte inside a sequence is
// carried out there, and CAN ends it. ESC D, E, M, c and # 8 act; ESC ( 0
// draws the special graphics' lines, and SO and SI shift to ESC ) 0's and
// back; the strings of ESC ], P, X, ^ and _ show nothing. ESC [2J leaves the
// cursor where it was; ESC 7 and ESC [ s save the colours with the cursor;
// ESC [ n M deletes lines and the editing sequences (@ P X L S T b) and
// moves (E F G ` d Z) act. Of the colours: 2 leaves bold as it is, and 22
// ends it; 7 swaps the colours after bold has brightened the foreground,
// and not those of an erase; 8 conceals; the bright and extended colours
// are known, bold leaves an RGB colour as given, and a value above 255 is no
// colour; a
// colour of 256 (from 16) or an RGB one shows as given, and bold leaves it
// so, as reverse swaps it.
inline constexpr TerminalRules kVt100Terminal = [] {
  TerminalRules rules = kAnsiBbsTerminal;
  rules.last_column = TerminalRules::LastColumn::kWrapPendingPastEnd;
  rules.auto_wrap = TerminalRules::AutoWrap::kSwitched;
  rules.backspace = TerminalRules::Backspace::kLeftAcrossWrap;
  rules.line_feed = TerminalRules::LineFeed::kDownKeepingWrap;
  rules.new_row = TerminalRules::NewRow::kBlackAfterWrap;
  rules.clear_screen = TerminalRules::ClearScreen::kClearsInPlace;
  rules.nul = TerminalRules::Nul::kIgnored;
  rules.control_bytes = TerminalRules::ControlBytes::kIgnored;
  rules.control_in_sequence = TerminalRules::ControlInSequence::kCarriedOut;
  rules.escapes = TerminalRules::Escapes::kVt100;
  rules.character_sets = TerminalRules::CharacterSets::kSpecialGraphics;
  rules.intensity = TerminalRules::Intensity::kFaintBesideBold;
  rules.reverse = TerminalRules::Reverse::kSwapsDrawnColours;
  rules.conceal = TerminalRules::Conceal::kBlanks;
  rules.extended_colours = TerminalRules::ExtendedColours::kNearestOfSixteenRgbNotBold;
  rules.save_restore = TerminalRules::SaveRestore::kPositionAndColours;
  rules.line_sequences = TerminalRules::LineSequences::kDeleteLines;
  rules.exact_colours = TerminalRules::ExactColours::kInPlaceOfPalette;
  rules.editing_sequences = TerminalRules::EditingSequences::kCarriedOut;
  return rules;
}();

// An art editor's canvas, as ansilove and PabloDraw draw a file: a
// character in the last column wraps at once, LF is a new line, and
// PabloDraw's RGB colours are read. Seen in ansilove: an RGB colour shows
// as given over the palette's, until 0, 1 or 30-37 end a foreground, 0, 5
// or 40-47 a background; reverse shows the palette's colours beneath; 38
// and 48 are no colours. The canvas is a page that grows where a terminal
// scrolls, its new rows black; ESC [ H counts from the page's top and
// ESC [ B goes below its last row; ESC [2J starts the page anew, and only
// the last page is drawn; the BBS's codes (Ctrl-A, Ctrl-F, Ctrl-K, ...) and
// backspace are drawn as the characters of their bytes, and CR is read
// past, as PabloDraw and Moebius do too; TAB goes eight columns on (the
// editors draw it); ESC before another byte than [ is read past alone, and
// ESC [ K and ESC [ J erase nothing, as in Moebius (PabloDraw draws that ESC
// and erases); 90-107 are read past; an image is stretched as ansilove
// stretches it when the SAUCE record asks (ansilove smooths it, korvaview
// keeps its pixels sharp).
inline constexpr TerminalRules kCanvas = [] {
  TerminalRules rules = kAnsiBbsTerminal;
  rules.last_column = TerminalRules::LastColumn::kWrapsAtOnce;
  rules.carriage_return = TerminalRules::CarriageReturn::kIgnored;
  rules.line_feed = TerminalRules::LineFeed::kNewLine;
  rules.tab = TerminalRules::Tab::kEightOn;
  rules.backspace = TerminalRules::Backspace::kDrawn;
  rules.lone_escape = TerminalRules::LoneEscape::kDropped;
  rules.erase = TerminalRules::Erase::kIgnored;
  rules.cursor_move = TerminalRules::CursorMove::kOnThePage;
  rules.bottom = TerminalRules::Bottom::kGrows;
  rules.new_row = TerminalRules::NewRow::kBlack;
  rules.clear_screen = TerminalRules::ClearScreen::kStartsPageAnew;
  rules.bbs_codes = TerminalRules::BbsCodes::kDrawn;
  rules.bright_colours = TerminalRules::BrightColours::kIgnored;
  rules.pablo_colours = TerminalRules::PabloColours::kNearestOfSixteen;
  rules.extended_colours = TerminalRules::ExtendedColours::kEachParameterAlone;
  rules.exact_colours = TerminalRules::ExactColours::kOverPalette;
  rules.image_aspect = TerminalRules::ImageAspect::kAsTheRecordAsks;
  return rules;
}();
