#pragma once

#include <QStringList>

// One counter of a shop whose database sits on a Firebird server, as a process of its own, so
// that several of them work on one database at once as the shop's computers do:
//
//   entra    <banco da loja> <servidor> <computador>
//   digita   <banco da loja> <servidor> <computador> [--linhas L] [--pausa MS]
//   atualiza <banco da loja> <servidor> <computador> [--pausa-em N]
//   envia    <banco da loja> <servidor> <computador>
//
// entra signs the demo distributor's shop in (the whole catalogue downloaded).
// digita keeps typing orders of L lines (8 by default), one line every MS milliseconds (none by
// default), each line through the entry screen's product and add steps and saved as the screen
// saves it, until "para" arrives on its input; the order being typed then stays as saved.
// atualiza runs the full update; with --pausa-em it stops for good at that position of the
// products, to be killed there. envia sends every order still "Digitado", oldest first, from
// the order list (its question answered yes).
//
// Both databases are reached with the password in CORVANTA_FB_SENHA, and the cipher key comes
// from CORVANTA_CHAVE_CIFRA. Past the sign-in, the shop is read from the shop's database.
//
// It reports on its output, one line each (instants in milliseconds of the machine's monotonic
// clock, which every process shares):
//   "mensagem: <texto>" and "pergunta: <texto>" for whatever a screen would have shown;
//   "linha <instante> <ms>" per line added, "pedido <PEDIDO> <linhas>" per order left typed;
//   "inicio <instante>", "produtos <instante>" (its products step begins), "pausado",
//   "concluida <instante>" or "interrompida <instante>" for the update;
//   "enviado <PEDIDO>" per order sent; then "fim". An unexpected failure ends it with
//   "falha <texto>" and exit status 3.
int rodaBalcao(const QStringList& argumentos);

// The machine's monotonic clock in milliseconds, as the counters print it.
double instanteMs();
