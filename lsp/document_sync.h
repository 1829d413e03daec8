// The documents as the editor changes them: didOpen, didChange (whole or,
// as the server asks, incremental: several changes in one notification,
// each applied to the text the one before left), didClose and didSave.
#pragma once

#include <string_view>

#include "lsp/json_fields.h"

class Server;
class DocumentText;

void RegisterDocumentSync(Server* server);

// Applies one item of didChange's contentChanges to `text`: `text` in
// place of `range`, or the whole text when there is no range. A range past
// the text's end stops at the end. False when the change has no text.
bool ApplyChange(const json& change, DocumentText* text);
