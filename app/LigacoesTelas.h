#pragma once

class Compartilhados;

// Connects the order entry screen to the screens of the other parts (pickers, browser,
// documents), once, when the main screen starts.
void LigaTelasDoPedido(Compartilhados& compartilhados);
