#pragma once

class Compartilhados;

// The price check of a saved order as the entry screen runs it: the order's products get the
// server's current prices and its lines are compared with them, on a worker thread with
// connections of its own made like those of `c`, while this thread keeps the screen painting.
// The check's messages are shown here, the worker waiting for them. A failure to reach or read
// the server is shown with Firebird's text and counts as a check that did not pass, so the order
// is never offered for sending on prices nobody confirmed. True when every line matches.
bool ExecutaConferenciaPrecos(Compartilhados& c, int codigoID);
