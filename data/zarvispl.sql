-- Empty reference template of subjects and courses; a new template is a
-- byte copy of it.

-- Subject-name catalogue; colours are decimal 0x00BBGGRR numbers.
CREATE TABLE NomAsgPl (
    N INTEGER, ABREV TEXT(10), ABREV8 TEXT(10), NOMBRE TEXT(80), POND INTEGER,
    COLORFONDO TEXT(10), ESTILOFOND INTEGER, COLORFUENT TEXT(10)
);

-- Levels and courses; NIVCUR is NIVEL followed by CURSO.
CREATE TABLE NivCurPl (NIVCUR TEXT(8), NIVEL TEXT(5), CURSO TEXT(3));

-- Subjects of each course; BLOQUE "C" common, anything else optional.
CREATE TABLE AsigCurPl (
    N INTEGER, NIVCUR TEXT(8), ABREV TEXT(10), BLOQUE TEXT(1), NHORAS TEXT(3), SESIONES TEXT(28)
);
