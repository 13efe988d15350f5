/*
 * Writes a customer record back to the local CLIENTES table inside the shared local transaction. A
 * code already in use and an update that matches no row each return their own result without
 * confirming. Only a completed update reaches confirma and returns Gravada.
 */
#include "customers/GravacaoCliente.h"

#include "data/Compartilhados.h"
#include "data/Funcoes_f.h"

namespace {

// Table and code column passed to CodigoExiste; Campo also names the SET column and its parameter
// in the UPDATE.
const QString Tabela = QStringLiteral("Clientes");
const QString Campo = QStringLiteral("COD_Cliente");

} // namespace

// Function-local static, built on first call and shared after that; GravaCadastroCliente binds
// each of these as a parameter of the same name, and the record screen copies the same columns out
// of the list row.
const QStringList& ColunasCadastroCliente()
{
    static const QStringList colunas{
        QStringLiteral("COD_CLIENTE"), QStringLiteral("RAZAO"),    QStringLiteral("FANTASIA"), QStringLiteral("FIS_JUR"),
        QStringLiteral("CNPJ"),        QStringLiteral("INSC_ESTADUAL"), QStringLiteral("RG"),  QStringLiteral("CPF"),
        QStringLiteral("EMAIL"),       QStringLiteral("ENDERECO"), QStringLiteral("BAIRRO"),   QStringLiteral("CEP"),
        QStringLiteral("CIDADE"),      QStringLiteral("UF"),       QStringLiteral("FONE1"),    QStringLiteral("FONE2"),
        QStringLiteral("FONE3"),       QStringLiteral("FAX")};
    return colunas;
}

GravacaoCliente GravaCadastroCliente(Compartilhados& c, int cliente, const QVariantHash& valores,
                                     const QString& observacao, const QDateTime& alteracao, int usuario)
{
    // The duplicate test reads through ConsultaLocal in TransacaoLocal, so it sees what the
    // update will see.
    fb::TransacaoGuarda guarda(c.TransacaoLocal);
    const QString codigo = valores.value(QStringLiteral("COD_CLIENTE")).toString();
    // A "T" from CodigoExiste stops here, before the UPDATE is built, and the guard is left
    // without confirma.
    if (CodigoExiste(c, Tabela, Campo, codigo, cliente) == QLatin1String("T"))
        return GravacaoCliente::CodigoJaCadastrado;

    fb::Comando& q = c.ConsultaLocal;
    q.limpa();
    q.adiciona(QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") + Campo + QStringLiteral(" = :") + Campo + QStringLiteral(","));
    q.adiciona(QStringLiteral(" RAZAO = :RAZAO, FANTASIA = :FANTASIA, FIS_JUR = :FIS_JUR, CNPJ = :CNPJ,"));
    q.adiciona(QStringLiteral(" INSC_ESTADUAL = :INSC_ESTADUAL, RG = :RG, CPF = :CPF,"));
    q.adiciona(QStringLiteral(" EMAIL = :EMAIL, ENDERECO = :ENDERECO,"));
    q.adiciona(QStringLiteral(" BAIRRO = :BAIRRO, CEP = :CEP, CIDADE = :CIDADE, UF = :UF, FONE1 = :FONE1,"));
    q.adiciona(QStringLiteral(" FONE2 = :FONE2, FONE3 = :FONE3, FAX = :FAX, OBS = :OBS,"));
    q.adiciona(QStringLiteral("ALTERACAO = :ALTERACAO, USUARIO_ALT = :USUARIO_ALT"));
    q.adiciona(QStringLiteral(" WHERE Cliente = :Cliente"));
    // Every column is bound from `valores`; a column absent from the hash is bound as an invalid
    // QVariant.
    for (const QString& coluna : ColunasCadastroCliente())
        q.parametro(coluna, valores.value(coluna));
    q.parametro(QStringLiteral("OBS"), observacao);
    q.parametro(QStringLiteral("ALTERACAO"), alteracao);
    q.parametro(QStringLiteral("USUARIO_ALT"), usuario);
    q.parametro(QStringLiteral("Cliente"), cliente);
    q.executa(c.transacaoLocal());
    // The WHERE matches on the key column Cliente, so zero affected rows means no row has that
    // key; the guard again stays unconfirmed.
    if (q.linhasAfetadas() == 0)
        return GravacaoCliente::ClienteNaoEncontrado;
    guarda.confirma();
    return GravacaoCliente::Gravada;
}
