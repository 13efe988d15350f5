#pragma once

#include "data/Globais.h"
#include "orders/IncAltPedVendas_f.h"
#include "orders/LigacoesPedido.h"
#include "support/MensagensTeste.h"
#include "tests/orders/PedidoTeste.h"

#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

// The order entry screen over the small catalogue of PedidoTeste.h, for a shop with the billing
// code 10000 and no maximum-discount pricing; no other screen is wired.
class TelaPedidoTeste : public testing::Test
{
protected:
    TelaPedidoTeste()
    {
        pedidoTeste::preenche(banco.conexao());
        c.dbCorvanta.defineBanco(banco.caminho());
        Globais& g = Globais::atual();
        anterior = g;
        g.CodFat = QStringLiteral("10000");
        g.DescMax = QStringLiteral("N");
        g.EmpresaNome = QStringLiteral("CASTOVA");
        g.MascaraPedido = QStringLiteral("000000");
        g.MascaraTransportadora = QStringLiteral("000");
        g.MascaraCliente = QStringLiteral("000000");
        ligacoesPedido() = {};
    }
    ~TelaPedidoTeste() override
    {
        if (tela) {
            tela->setProperty("fechando", true);
            tela->xOnClose = true;
            delete tela;
        }
        Globais::atual() = anterior;
        ligacoesPedido() = {};
    }

    TIncAltPedVendas* abre(ModoPedido modo = ModoPedido::Inc, int codigoID = 0)
    {
        tela = new TIncAltPedVendas(c, modo, codigoID);
        tela->show();
        return tela;
    }

    // Types a code and a quantity and leaves each field, as the clerk does.
    void digitaProduto(const QString& codigo, const QString& quantidade)
    {
        tela->edProInicial->setText(codigo);
        tela->edProInicialExit();
        tela->aeQtde->setText(quantidade);
        tela->aeQtdeExit();
    }

    QStringList linha(const QString& sql) { return apoio::linhas(banco.conexao(), sql); }

    BancoTeste banco;
    Compartilhados c;
    MensagensTesteInstalado mensagens;
    Globais anterior;
    QPointer<TIncAltPedVendas> tela;
};
