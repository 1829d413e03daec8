#include "lsp/features.h"

#include "lsp/diagnose.h"
#include "lsp/document_sync.h"
#include "lsp/server.h"

void RegisterFeatures(Server* server) {
  // The documents first: what follows a change hears it after the text has
  // changed.
  RegisterDocumentSync(server);
  RegisterDiagnostics(server);
}
