// Registers every feature of korva-lsp with the server, in one place.
#pragma once

class Server;

void RegisterFeatures(Server* server);
