// A session with korva-lsp over its standard input and output, as the
// client holds one: framed JSON-RPC messages, requests answered by id, and
// the notifications the server sends, waited for with a bound so that a
// server that stops answering fails the test instead of hanging it.
'use strict';

const {spawn} = require('child_process');

// Long enough for a loaded machine; only a hung server reaches it.
const kAnswerBoundMs = 60000;

class LspSession {
  constructor(program, cwd) {
    this.child_ = spawn(program, ['--stdio'], {cwd, stdio: ['pipe', 'pipe', 'pipe']});
    this.input_ = Buffer.alloc(0);
    this.nextId_ = 1;
    this.pending_ = new Map();
    this.heard_ = [];
    this.waiters_ = [];
    this.stderr = '';
    this.child_.stdout.on('data', (data) => this.received(data));
    this.child_.stderr.on('data', (data) => (this.stderr += data));
    this.exited = new Promise((resolve) => this.child_.on('exit', (code) => resolve(code)));
  }

  send(message) {
    const body = Buffer.from(JSON.stringify({jsonrpc: '2.0', ...message}), 'utf8');
    this.child_.stdin.write(`Content-Length: ${body.length}\r\n\r\n`);
    this.child_.stdin.write(body);
  }

  // The response to a request: {result} or {error}.
  request(method, params) {
    const id = this.nextId_++;
    this.send({id, method, params});
    return this.bounded(new Promise((resolve) => this.pending_.set(id, resolve)), method);
  }

  notify(method, params) { this.send({method, params}); }

  // The params of the first notification of `method`, from the start of the
  // session, that `test` accepts and no earlier wait took.
  waitFor(method, test = () => true) {
    const found = this.takeHeard(method, test);
    if (found) return Promise.resolve(found.params);
    return this.bounded(
        new Promise((resolve) => this.waiters_.push({method, test, resolve})), method);
  }

  async close() {
    await this.request('shutdown', null);
    this.notify('exit', null);
    this.child_.stdin.end();
    return this.exited;
  }

  kill() { this.child_.kill('SIGKILL'); }

  bounded(promise, what) {
    let timer;
    const bound = new Promise((resolve, reject) => {
      timer =
          setTimeout(() => reject(new Error(`korva-lsp did not answer ${what}`)), kAnswerBoundMs);
    });
    return Promise.race([promise, bound]).finally(() => clearTimeout(timer));
  }

  takeHeard(method, test) {
    const i = this.heard_.findIndex((m) => m.method === method && test(m.params));
    return i < 0 ? null : this.heard_.splice(i, 1)[0];
  }

  received(data) {
    this.input_ = Buffer.concat([this.input_, data]);
    for (;;) {
      const end = this.input_.indexOf('\r\n\r\n');
      if (end < 0) return;
      const length = /Content-Length: *(\d+)/i.exec(this.input_.toString('latin1', 0, end));
      const size = length ? Number(length[1]) : 0;
      if (this.input_.length < end + 4 + size) return;
      const message = JSON.parse(this.input_.toString('utf8', end + 4, end + 4 + size));
      this.input_ = this.input_.subarray(end + 4 + size);
      this.dispatch(message);
    }
  }

  dispatch(message) {
    if (message.id !== undefined && message.method === undefined) {
      const resolve = this.pending_.get(message.id);
      this.pending_.delete(message.id);
      if (resolve) resolve(message);
      return;
    }
    if (message.id !== undefined) {
      // A request of the server's, such as workspace/configuration: no
      // configuration beyond what initialize gave.
      this.send({id: message.id, result: null});
      return;
    }
    const i = this.waiters_.findIndex((w) => w.method === message.method && w.test(message.params));
    if (i >= 0)
      this.waiters_.splice(i, 1)[0].resolve(message.params);
    else
      this.heard_.push(message);
  }
}

module.exports = {LspSession};
