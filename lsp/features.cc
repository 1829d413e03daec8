#include "lsp/features.h"

#include "lsp/code_actions.h"
#include "lsp/completion.h"
#include "lsp/diagnose.h"
#include "lsp/document_colours.h"
#include "lsp/document_sync.h"
#include "lsp/hover.h"
#include "lsp/include_links.h"
#include "lsp/preview_request.h"
#include "lsp/server.h"

void RegisterFeatures(Server* server) {
  // The documents first: what follows a change hears it after the text has
  // changed.
  RegisterDocumentSync(server);
  RegisterDiagnostics(server);
  RegisterCompletion(server);
  RegisterHover(server);
  RegisterDocumentColours(server);
  RegisterIncludeLinks(server);
  RegisterCodeActions(server);
  RegisterPreview(server);
}
