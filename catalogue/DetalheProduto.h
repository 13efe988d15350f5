#pragma once

#include <QGroupBox>

class ConjuntoDados;
class QLabel;

// The details of the browser's current product ("Produto"): codes, packing, prices,
// descriptions, group, supplier and the stock band in its colour.
class DetalheProduto : public QGroupBox
{
    Q_OBJECT

public:
    explicit DetalheProduto(QWidget* parent = nullptr);

    void mostra(const ConjuntoDados& conjunto, int linha);
    void limpa();

    QLabel* lbCodigo;
    QLabel* lbEmb;
    QLabel* lbUnidade;
    QLabel* lbPrecoL;
    QLabel* lbPromocao;
    QLabel* lbCod_Original;
    QLabel* lbDescricao;
    QLabel* lbDescricao2;
    QLabel* lbAplicacao;
    QLabel* lbGrupo;
    QLabel* lbCod_Produto_For;
    QLabel* lbRazao_For;
    QLabel* lbDisponivel;
};
