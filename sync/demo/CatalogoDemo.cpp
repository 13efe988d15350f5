/*
 * Holds the fixed demo material as static arrays and hands each one out as a read-only span:
 * brands, groups, part families with their variant word lists, discount lines, vehicles, carriers,
 * representatives and shop names. The generator relies on the arrays agreeing with each other.
 * Brand codes match their positions, every family names an existing group and brand, and every
 * brand owns at least one line. Since the generator picks entries by index, adding, removing or
 * reordering entries changes what a given seed generates.
 */
#include "sync/demo/CatalogoDemo.h"

namespace catalogoDemo {

namespace {

// Codes run from 1 to 12 in order, because the generator finds a brand as marcas[codigo - 1]. The
// two S/N columns are written unchanged to FR_MOSTRASISCLI and FR_ESTCONSISCLI. The two-letter
// prefix starts the brand's own code for a part, as in NF followed by six digits.
const Marca Marcas[] = {
    {1, "NORTEFREIO", "S", "N", "NF"},
    {2, "VELAMAX", "S", "N", "VX"},
    {3, "ROLATEC", "S", "S", "RT"},
    {4, "FILTRON BR", "S", "N", "FB"},
    {5, "AMORTEX", "S", "N", "AX"},
    {6, "CORREIAS SUL", "S", "N", "CS"},
    {7, "LUMIPEC", "S", "S", "LP"},
    {8, "TERMOFLUX", "S", "N", "TF"},
    {9, "VEDAMAR", "N", "N", "VM"},
    {10, "SENSORA", "S", "N", "SN"},
    {11, "DIREMAX", "N", "S", "DM"},
    {12, "JUNTEC", "S", "N", "JT"},
};

// These group codes are the ones families refer to; a product's catalogue page is derived from its
// group, so group 4 gives pages 161 to 200.
const Grupo Grupos[] = {
    {1, "Freios"}, {2, "Suspensão"}, {3, "Ignição"}, {4, "Filtros"}, {5, "Transmissão"},
    {6, "Arrefecimento"}, {7, "Rolamentos"}, {8, "Juntas e Vedações"}, {9, "Iluminação"},
    {10, "Elétrica e Sensores"}, {11, "Motor"}, {12, "Direção"},
};

// Variant lists end with nullptr, which is how the generator counts them; each list needs at least
// one word before that end marker.
const char* const Lados[] = {"DIANT", "TRAS", nullptr};
const char* const LadosRoda[] = {"DIANT", "TRAS", "DIANT ESQ", "DIANT DIR", nullptr};
// A single empty word. It leaves a double space in the description that simplified() collapses, so
// FILTRO DE OLEO for a GOL 1.0 8V reads FILTRO DE OLEO GOL 1.0 8V.
const char* const Nenhuma[] = {"", nullptr};
const char* const Lampadas[] = {"H4 12V 60/55W", "H7 12V 55W", "H1 12V 55W", "PINGO 12V 5W", "H3 12V 55W", nullptr};
const char* const Velas[] = {"NIQUEL", "IRIDIUM", "PLATINA", nullptr};
// These words complete the SENSOR DE family into names such as SENSOR DE ROTACAO.
const char* const Sensores[] = {"ROTACAO", "TEMPERATURA", "FASE", "DETONACAO", "VELOCIDADE", nullptr};

// Each family gives a product its prefix, group, brand, unit, package and weight. The price is
// drawn between the two price fields, so the minimum must stay below the maximum. The group and
// brand numbers must exist in the tables above.
const Familia Familias[] = {
    {"PF", "PASTILHA DE FREIO", "Pastilha de freio com indicador de desgaste", 1, 1, "JG", 1, 58.0, 240.0, 0.9, Lados},
    {"DF", "DISCO DE FREIO", "Disco de freio ventilado, vendido em par", 1, 1, "PAR", 2, 150.0, 690.0, 9.5, Lados},
    {"LF", "LONA DE FREIO", "Lona de freio traseira com rebites", 1, 1, "JG", 1, 45.0, 130.0, 1.2, Nenhuma},
    {"CR", "CILINDRO DE RODA", "Cilindro de roda em alumínio", 1, 1, "PC", 1, 38.0, 95.0, 0.4, Nenhuma},
    {"AM", "AMORTECEDOR", "Amortecedor pressurizado a gás", 2, 5, "PC", 1, 160.0, 620.0, 3.2, Lados},
    {"BL", "BIELETA", "Bieleta da barra estabilizadora", 2, 5, "PC", 2, 35.0, 110.0, 0.5, Lados},
    {"BD", "BANDEJA DE SUSPENSAO", "Bandeja de suspensão com pivô e buchas", 2, 5, "PC", 1, 180.0, 480.0, 4.1, LadosRoda},
    {"VI", "VELA DE IGNICAO", "Vela de ignição com eletrodo", 3, 2, "PC", 4, 14.0, 72.0, 0.06, Velas},
    {"CV", "CABO DE VELA", "Jogo de cabos de vela de silicone", 3, 2, "JG", 1, 75.0, 210.0, 0.5, Nenhuma},
    {"BI", "BOBINA DE IGNICAO", "Bobina de ignição", 3, 2, "PC", 1, 120.0, 390.0, 0.7, Nenhuma},
    {"FO", "FILTRO DE OLEO", "Filtro de óleo do motor", 4, 4, "PC", 10, 16.0, 58.0, 0.3, Nenhuma},
    {"FA", "FILTRO DE AR", "Elemento filtrante de ar do motor", 4, 4, "PC", 5, 28.0, 95.0, 0.4, Nenhuma},
    {"FC", "FILTRO DE COMBUSTIVEL", "Filtro de combustível", 4, 4, "PC", 10, 18.0, 85.0, 0.2, Nenhuma},
    {"FN", "FILTRO DE CABINE", "Filtro de ar-condicionado com carvão ativado", 4, 4, "PC", 5, 30.0, 90.0, 0.2, Nenhuma},
    {"CD", "CORREIA DENTADA", "Correia dentada do comando de válvulas", 5, 6, "PC", 1, 42.0, 210.0, 0.3, Nenhuma},
    {"CP", "CORREIA POLI-V", "Correia poli-V do alternador", 5, 6, "PC", 1, 25.0, 120.0, 0.2, Nenhuma},
    {"TC", "TENSOR DA CORREIA", "Tensor automático da correia", 5, 6, "PC", 1, 95.0, 380.0, 0.8, Nenhuma},
    {"KE", "KIT DE EMBREAGEM", "Kit de embreagem com platô, disco e rolamento", 5, 6, "JG", 1, 420.0, 1450.0, 7.5, Nenhuma},
    {"BA", "BOMBA D'AGUA", "Bomba d'água com junta", 6, 8, "PC", 1, 85.0, 360.0, 1.4, Nenhuma},
    {"RA", "RADIADOR", "Radiador de alumínio brasado", 6, 8, "PC", 1, 320.0, 1250.0, 6.0, Nenhuma},
    {"VT", "VALVULA TERMOSTATICA", "Válvula termostática com carcaça", 6, 8, "PC", 1, 48.0, 210.0, 0.3, Nenhuma},
    {"RE", "RESERVATORIO DE EXPANSAO", "Reservatório de expansão com tampa", 6, 8, "PC", 1, 55.0, 180.0, 0.6, Nenhuma},
    {"RR", "ROLAMENTO DE RODA", "Rolamento de roda blindado", 7, 3, "PC", 2, 48.0, 260.0, 0.7, LadosRoda},
    {"RB", "ROLAMENTO DE EMBREAGEM", "Rolamento hidráulico de embreagem", 7, 3, "PC", 1, 90.0, 420.0, 0.6, Nenhuma},
    {"CB", "CUBO DE RODA", "Cubo de roda com rolamento integrado", 7, 3, "PC", 1, 190.0, 640.0, 2.3, LadosRoda},
    {"JC", "JUNTA DO CABECOTE", "Junta do cabeçote multicamada de aço", 8, 12, "PC", 1, 60.0, 320.0, 0.4, Nenhuma},
    {"JJ", "JOGO DE JUNTAS DO MOTOR", "Jogo completo de juntas do motor", 8, 12, "JG", 1, 140.0, 520.0, 1.1, Nenhuma},
    {"RT", "RETENTOR", "Retentor em borracha nitrílica", 8, 9, "PC", 10, 9.0, 48.0, 0.05, Lados},
    {"LA", "LAMPADA", "Lâmpada automotiva halógena", 9, 7, "PC", 10, 9.0, 65.0, 0.05, Lampadas},
    {"FR", "FAROL", "Farol principal com regulagem elétrica", 9, 7, "PC", 1, 260.0, 980.0, 2.8, LadosRoda},
    {"LT", "LANTERNA TRASEIRA", "Lanterna traseira", 9, 7, "PC", 1, 140.0, 520.0, 1.1, LadosRoda},
    {"SE", "SENSOR DE", "Sensor eletrônico", 10, 10, "PC", 1, 45.0, 320.0, 0.2, Sensores},
    {"SL", "SONDA LAMBDA", "Sonda lambda pré-catalisador", 10, 10, "PC", 1, 160.0, 590.0, 0.2, Nenhuma},
    {"BO", "BOMBA DE OLEO", "Bomba de óleo do motor", 11, 12, "PC", 1, 160.0, 520.0, 1.8, Nenhuma},
    {"TD", "TERMINAL DE DIRECAO", "Terminal de direção", 12, 11, "PC", 2, 38.0, 140.0, 0.6, LadosRoda},
    {"BX", "BARRA AXIAL", "Barra axial da caixa de direção", 12, 11, "PC", 2, 48.0, 170.0, 0.8, Nenhuma},
};

const Linha Linhas[] = {
    {"110", 1, {5, 3, 0, 0, 0}, {10, 5, 3, 0, 0}, "S"},
    {"120", 1, {3, 0, 0, 0, 0}, {6, 3, 0, 0, 0}, "N"},
    {"210", 2, {4, 2, 0, 0, 0}, {8, 4, 2, 0, 0}, "S"},
    {"310", 3, {5, 0, 0, 0, 0}, {12, 5, 0, 0, 0}, "S"},
    {"410", 4, {6, 3, 2, 0, 0}, {12, 6, 3, 2, 0}, "S"},
    {"510", 5, {4, 2, 0, 0, 0}, {9, 4, 2, 0, 0}, "N"},
    {"610", 6, {5, 2, 0, 0, 0}, {10, 5, 2, 0, 0}, "S"},
    {"710", 7, {3, 0, 0, 0, 0}, {7, 3, 0, 0, 0}, "S"},
    {"810", 8, {4, 3, 0, 0, 0}, {9, 4, 3, 0, 0}, "N"},
    {"910", 9, {2, 0, 0, 0, 0}, {5, 2, 0, 0, 0}, "S"},
    {"1010", 10, {3, 2, 0, 0, 0}, {8, 3, 2, 0, 0}, "S"},
    {"1110", 11, {4, 0, 0, 0, 0}, {8, 4, 0, 0, 0}, "N"},
    {"1210", 12, {5, 3, 1, 0, 0}, {10, 5, 3, 1, 0}, "S"},
};

// Each entry ends with its year range as the last space-separated word. The generator drops that
// word for the short description, so GOL 1.0 8V 2008/2016 becomes GOL 1.0 8V.
const char* const Veiculos[] = {
    "GOL 1.0 8V 2008/2016", "PALIO 1.4 FIRE 2005/2017", "ONIX 1.0 2013/2019", "HB20 1.6 2012/2019",
    "CIVIC 2.0 2012/2016", "COROLLA 1.8 2009/2014", "UNO 1.0 2010/2014", "CELTA 1.0 2006/2015",
    "FOX 1.6 2010/2017", "SANDERO 1.6 2011/2018", "KA 1.0 2015/2020", "STRADA 1.4 2012/2020",
    "SAVEIRO 1.6 2010/2019", "HILUX 2.8 DIESEL 2016/2022", "S10 2.8 DIESEL 2012/2020", "FIESTA 1.6 2011/2017",
    "CORSA 1.4 2004/2012", "ECOSPORT 2.0 2013/2019", "SPIN 1.8 2013/2020", "RENEGADE 1.8 2015/2021",
    "FIT 1.5 2009/2014", "LOGAN 1.6 2014/2019", "CRONOS 1.3 2018/2022", "POLO 1.0 TSI 2018/2023",
    "KWID 1.0 2017/2023", "ARGO 1.0 2018/2023", "T-CROSS 1.4 TSI 2019/2023", "TORO 2.0 DIESEL 2016/2022",
};

// Shops draw carriers 1 to 7, and carrier 7 gets freight mode 2 instead of 1. The row with a null
// code is stored with a null key and the code text 99, and no shop draws it.
const Transportadora Transportadoras[] = {
    {"1", "Transportes Rodobrás Ltda", "RODOBRÁS", "Vila Leopoldina", "São Paulo", "SP", "(11) 3641-2200"},
    {"2", "Expresso Rápido Sul Ltda", "RÁPIDO SUL", "Cidade Industrial", "Curitiba", "PR", "(41) 3348-9100"},
    {"3", "Translog Minas Transportes S.A.", "TRANSLOG MINAS", "Cidade Industrial", "Contagem", "MG", "(31) 3391-4500"},
    {"4", "Cargas Serra Gaúcha Ltda", "SERRA GAÚCHA", "São Ciro", "Caxias do Sul", "RS", "(54) 3213-7700"},
    {"5", "Nordeste Express Cargas Ltda", "NE EXPRESS", "Imbiribeira", "Recife", "PE", "(81) 3471-8800"},
    {"6", "Transportadora Planalto Central Ltda", "PLANALTO", "Setor de Indústrias", "Brasília", "DF", "(61) 3363-1200"},
    {"7", "Retira na Distribuidora", "RETIRA", "Vila Yara", "Osasco", "SP", "(11) 3681-4400"},
    {nullptr, "Transportadora Sem Cadastro Ltda", "SEM CADASTRO", "Centro", "Santos", "SP", "(13) 3219-0000"},
};

// Shops draw representatives 1 to 3. The demo shop has representative 1, and the demo orders carry
// sales code 101, the code paired with that representative here.
const Representante Representantes[] = {
    {1, 101, "Ricardo Almeida", "ricardo.almeida@castova.com.br"},
    {2, 102, "Patrícia Souza", "patricia.souza@castova.com.br"},
    {3, 103, "João Carlos Menezes", "joao.menezes@castova.com.br"},
};

// Names are reused in turn when there are more other shops than names: the thirteenth shop gets
// the first name again.
const char* const Lojas[] = {
    "Auto Peças Irmãos Ferreira Ltda", "Casa do Mecânico Comércio de Peças Ltda", "Center Car Autopeças Ltda",
    "Auto Elétrica Vitória ME", "Rei dos Freios Autopeças Ltda", "Mecânica e Peças Santa Rita Ltda",
    "Distribuidora de Peças Boa Vista Ltda", "Autopeças Estrela do Sul Ltda", "Oficina Pit Stop Peças e Serviços ME",
    "Autopeças Nova Era Ltda", "Comercial de Peças Paulistana Ltda", "Auto Peças Jardim América Ltda",
};

} // namespace

// Each span covers the whole array, so its size follows the table without a separate count.
std::span<const Marca> marcas() { return Marcas; }
std::span<const Grupo> grupos() { return Grupos; }
std::span<const Familia> familias() { return Familias; }
std::span<const Linha> linhas() { return Linhas; }
std::span<const char* const> veiculos() { return Veiculos; }
std::span<const Transportadora> transportadoras() { return Transportadoras; }
std::span<const Representante> representantes() { return Representantes; }
std::span<const char* const> lojas() { return Lojas; }

} // namespace catalogoDemo
