// korva-lsp's quick fixes (textDocument/codeAction): for each warning in
// the range asked whose fix is plain (a slip that means one keyword,
// arguments whose intent is clear), an edit that puts the fix in place of
// the warned token, with the warning it mends; the single keyword a slip
// means is the preferred fix. A document with bare LFs for line ends (the
// line-ends warning) gets an edit of its whole text with CR LF line ends,
// wherever it is asked, as the warning is of the whole text.
#pragma once

class Server;

void RegisterCodeActions(Server* server);
