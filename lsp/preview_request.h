// korva-lsp's request "korva/preview": korvaview's page or image of an open
// document as the editor holds it, with the unsaved text of its open
// includes, compiled in its compile folder:
//
//   params {"textDocument": {"uri": URI}, "format": "html" | "png",
//           "terminalKind": "dos" | "vt100" | "canvas"}
//   result {"format": "html", "html": PAGE} or {"format": "png", "png": BASE64}
//
// The format is html and the kind dos when not given; another format or
// kind, or a document that is not open, is -32602. A page or image that
// cannot be made (past korvaview's bounds, no font to draw in) is -32603
// with korvaview's reason.
#pragma once

class Server;

void RegisterPreview(Server* server);
