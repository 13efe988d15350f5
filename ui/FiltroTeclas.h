#pragma once

class QLineEdit;
class QString;

// The numeric fields of the old screens: digits and the few other characters each one listed
// are taken, any other key is dropped as it is typed.
void AceitaDigitos(QLineEdit* campo, const QString& outros);
