#pragma once

#include <functional>

class QObject;

// Runs trabalho on a worker thread while the calling thread's event loop keeps turning, so the
// screen paints and the worker's queued reports arrive. The calls still queued for contexto when
// the worker ends belong to that run: they are delivered before returning.
void executaEmSegundoPlano(QObject& contexto, const std::function<void()>& trabalho);
