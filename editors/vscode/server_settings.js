// What the client tells korva-lsp: the program to start, and the settings
// it checks and previews with, the "korva" section of the configuration.
'use strict';

// The settings korva-lsp reads, in the form it takes them at initialize and
// with workspace/didChangeConfiguration. `configuration` is the section, as
// vscode.workspace.getConfiguration('korva') gives it.
function serverSettings(configuration) {
  const list = (name) => {
    const value = configuration.get(name, []);
    return Array.isArray(value) ? value.filter((item) => typeof item === 'string') : [];
  };
  return {
    korva: {
      werror: configuration.get('werror', false) === true,
      errors: list('errors'),
      disabled: list('disabled'),
      ansi: configuration.get('ansi', true) !== false,
      compileFolder: String(configuration.get('compileFolder', '') || ''),
    },
  };
}

// The program of the setting korva.server.path, korva-lsp on the PATH when
// it is empty.
function serverCommand(configuration) {
  const command = String(configuration.get('server.path', '') || '').trim();
  return command === '' ? 'korva-lsp' : command;
}

module.exports = {
  serverSettings,
  serverCommand
};
