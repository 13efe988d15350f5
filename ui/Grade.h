#pragma once

class DelegadoGrade;
class ModeloConjunto;
class QTableView;

// Puts a dataset model into a result grid with the shared look: row selection, read-only,
// the shared painting (DelegadoGrade), the title row (painted CorTitulo when asked) and the
// widths and hidden columns of the model's column definitions. Returns the grid's delegate,
// where the screen can add its row colours.
DelegadoGrade* ConfiguraGrade(QTableView* grade, ModeloConjunto* modelo, bool tituloColorido = false);
