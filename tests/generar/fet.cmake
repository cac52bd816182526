# The converter of FET's examples: a small school that maps (a split
# activity with its days apart, one without, a connection, a teacher's
# unavailable period, a break) is converted, generated in full and checked;
# each change that has no exact counterpart is refused with status 1, the
# element named, and nothing written.
set(base [=[
<?xml version="1.0" encoding="UTF-8"?>
<fet version="6.8.5">
<Institution_Name>Prueba</Institution_Name>
<Days_List><Number_of_Days>3</Number_of_Days><Day><Name>L</Name></Day><Day><Name>M</Name></Day><Day><Name>X</Name></Day></Days_List>
<Hours_List><Number_of_Hours>4</Number_of_Hours><Hour><Name>1</Name></Hour><Hour><Name>2</Name></Hour><Hour><Name>3</Name></Hour><Hour><Name>4</Name></Hour></Hours_List>
<Subjects_List><Subject><Name>Matemáticas</Name></Subject><Subject><Name>Ciencias</Name></Subject><Subject><Name>Arte</Name></Subject></Subjects_List>
<Activity_Tags_List></Activity_Tags_List>
<Teachers_List><Teacher><Name>Ana</Name></Teacher><Teacher><Name>Berta</Name></Teacher><Teacher><Name>Carmen</Name></Teacher></Teachers_List>
<Students_List>
<Year><Name>1A</Name><Number_of_Students>20</Number_of_Students></Year>
<Year><Name>1B</Name><Number_of_Students>20</Number_of_Students></Year>
<Year><Name>2</Name><Number_of_Students>40</Number_of_Students><Group><Name>2A</Name><Number_of_Students>20</Number_of_Students></Group><Group><Name>2B</Name><Number_of_Students>20</Number_of_Students></Group></Year>
</Students_List>
<Activities_List>
<Activity><Teacher>Ana</Teacher><Subject>Matemáticas</Subject><Students>1A</Students><Duration>1</Duration><Total_Duration>2</Total_Duration><Id>1</Id><Activity_Group_Id>1</Activity_Group_Id><Active>true</Active></Activity>
<Activity><Teacher>Ana</Teacher><Subject>Matemáticas</Subject><Students>1A</Students><Duration>1</Duration><Total_Duration>2</Total_Duration><Id>2</Id><Activity_Group_Id>1</Activity_Group_Id><Active>true</Active></Activity>
<Activity><Teacher>Berta</Teacher><Subject>Ciencias</Subject><Students>1B</Students><Duration>1</Duration><Total_Duration>2</Total_Duration><Id>3</Id><Activity_Group_Id>3</Activity_Group_Id><Active>true</Active></Activity>
<Activity><Teacher>Berta</Teacher><Subject>Ciencias</Subject><Students>1B</Students><Duration>1</Duration><Total_Duration>2</Total_Duration><Id>4</Id><Activity_Group_Id>3</Activity_Group_Id><Active>true</Active></Activity>
<Activity><Teacher>Carmen</Teacher><Subject>Arte</Subject><Students>2</Students><Duration>2</Duration><Total_Duration>2</Total_Duration><Id>5</Id><Activity_Group_Id>0</Activity_Group_Id><Active>true</Active></Activity>
<Activity><Teacher>Carmen</Teacher><Subject>Arte</Subject><Students>1A</Students><Duration>1</Duration><Total_Duration>1</Total_Duration><Id>6</Id><Activity_Group_Id>0</Activity_Group_Id><Active>true</Active></Activity>
</Activities_List>
<Buildings_List></Buildings_List>
<Rooms_List></Rooms_List>
<Time_Constraints_List>
<ConstraintBasicCompulsoryTime><Weight_Percentage>100</Weight_Percentage><Active>true</Active></ConstraintBasicCompulsoryTime>
<ConstraintMinDaysBetweenActivities><Weight_Percentage>100</Weight_Percentage><Consecutive_If_Same_Day>true</Consecutive_If_Same_Day><Number_of_Activities>2</Number_of_Activities><Activity_Id>1</Activity_Id><Activity_Id>2</Activity_Id><MinDays>1</MinDays><Active>true</Active></ConstraintMinDaysBetweenActivities>
<ConstraintActivitiesSameStartingTime><Weight_Percentage>100</Weight_Percentage><Number_of_Activities>2</Number_of_Activities><Activity_Id>1</Activity_Id><Activity_Id>3</Activity_Id><Active>true</Active></ConstraintActivitiesSameStartingTime>
<ConstraintTeacherNotAvailableTimes><Weight_Percentage>100</Weight_Percentage><Teacher>Ana</Teacher><Number_of_Not_Available_Times>1</Number_of_Not_Available_Times><Not_Available_Time><Day>L</Day><Hour>1</Hour></Not_Available_Time></ConstraintTeacherNotAvailableTimes>
<ConstraintBreakTimes><Weight_Percentage>100</Weight_Percentage><Number_of_Break_Times>1</Number_of_Break_Times><Break_Time><Day>M</Day><Hour>3</Hour></Break_Time></ConstraintBreakTimes>
</Time_Constraints_List>
<Space_Constraints_List>
<ConstraintBasicCompulsorySpace><Weight_Percentage>100</Weight_Percentage><Active>true</Active></ConstraintBasicCompulsorySpace>
</Space_Constraints_List>
</fet>
]=])
set(salida ${TEMPORAL}-escuela.dat)
file(WRITE ${TEMPORAL}.fet "${base}")
file(REMOVE ${salida})
execute_process(COMMAND ${FET} ${TEMPORAL}.fet --salida ${salida} RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT r EQUAL 0 OR NOT out MATCHES "grupos=3 lineas=4 dias_distintos=1 conexiones=1 sesiones=6")
    message(FATAL_ERROR "la escuela de prueba: estado ${r}\n${out}${err}")
endif()
execute_process(COMMAND ${GENERAR} ${salida} --semilla 1 --salida ${TEMPORAL}-resultado.dat
                RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
execute_process(COMMAND ${VERIFICAR} ${TEMPORAL}-resultado.dat --prohibiciones z OUTPUT_VARIABLE ver ERROR_VARIABLE err2
                RESULT_VARIABLE rv TIMEOUT 60)
if(NOT r EQUAL 0 OR NOT ver MATCHES "sin_colocar=0 fallos=0")
    message(FATAL_ERROR "la escuela convertida no se coloca entera sin fallos: ${r}, ${rv}\n${out}${err}\n${ver}${err2}")
endif()

set(pesoMinDias [=[<Weight_Percentage>100</Weight_Percentage><Consecutive_If_Same_Day>]=])
set(unaMat [=[<Teacher>Ana</Teacher><Subject>Matemáticas</Subject><Students>1A</Students><Duration>1</Duration><Total_Duration>2</Total_Duration><Id>2</Id>]=])
set(arte1A [=[<Teacher>Carmen</Teacher><Subject>Arte</Subject><Students>1A</Students>]=])
set(conexion [=[<Activity_Id>1</Activity_Id><Activity_Id>3</Activity_Id>]=])
set(minDias [=[<Activity_Id>1</Activity_Id><Activity_Id>2</Activity_Id>]=])
set(fin [=[</Time_Constraints_List>]=])
# Each case: the text replaced, its replacement and what the refusal names.
set(casos
    "${fin}|<ConstraintTeachersMaxGapsPerWeek><Weight_Percentage>100</Weight_Percentage><Max_Gaps>2</Max_Gaps></ConstraintTeachersMaxGapsPerWeek>${fin}|ConstraintTeachersMaxGapsPerWeek"
    "${pesoMinDias}|<Weight_Percentage>95</Weight_Percentage><Consecutive_If_Same_Day>|peso 95"
    "<MinDays>1</MinDays>|<MinDays>2</MinDays>|de 2 d"
    "${minDias}|<Activity_Id>1</Activity_Id><Activity_Id>6</Activity_Id>|no abarca"
    "${arte1A}|<Teacher>Carmen</Teacher><Teacher>Ana</Teacher><Subject>Arte</Subject><Students>1A</Students>|2 profesores"
    "${arte1A}|<Teacher>Carmen</Teacher><Subject>Arte</Subject><Students>2A</Students>|comparten"
    "${conexion}|<Activity_Id>1</Activity_Id><Activity_Id>5</Activity_Id>|duraciones distintas"
    "${conexion}|<Activity_Id>1</Activity_Id><Activity_Id>2</Activity_Id>|dos sesiones de una l")
foreach(caso IN LISTS casos)
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 antes)
    list(GET partes 1 despues)
    list(GET partes 2 mensaje)
    string(FIND "${base}" "${antes}" hay)
    if(hay EQUAL -1)
        message(FATAL_ERROR "${mensaje}: el texto a cambiar no está en la escuela de prueba")
    endif()
    string(REPLACE "${antes}" "${despues}" variante "${base}")
    file(WRITE ${TEMPORAL}.fet "${variante}")
    file(REMOVE ${salida})
    execute_process(COMMAND ${FET} ${TEMPORAL}.fet --salida ${salida} RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err
                    TIMEOUT 60)
    if(NOT r EQUAL 1)
        message(FATAL_ERROR "${mensaje}: estado ${r}, se esperaba 1\n${out}${err}")
    endif()
    string(FIND "${err}" "${mensaje}" donde)
    if(donde EQUAL -1)
        message(FATAL_ERROR "${mensaje}: el rechazo no lo nombra: ${err}")
    endif()
    if(EXISTS ${salida})
        message(FATAL_ERROR "${mensaje}: se escribió la escuela")
    endif()
endforeach()

# Inputs the converter must not read: a FIFO (it would wait for a writer for
# ever), elements nested 200,000 deep (the tree's destruction ran out of
# stack), one element with more elements inside than any list of a school, a
# tag of thousands of attributes (the reader's time grows with their square)
# and a text of megabytes. Each is refused with status 1, in bounded time,
# naming the bound, and nothing written.
string(REPEAT "<a>" 200000 abre)
string(REPEAT "</a>" 200000 cierra)
file(WRITE ${TEMPORAL}-hondo.fet "<?xml version=\"1.0\"?><fet version=\"6.8.5\">${abre}${cierra}</fet>")
string(REPEAT "<a/>" 100001 hijos)
file(WRITE ${TEMPORAL}-ancho.fet "<?xml version=\"1.0\"?><fet version=\"6.8.5\"><Teachers_List>${hijos}</Teachers_List></fet>")
string(REPEAT " a=\"\"" 14000 atributos)
file(WRITE ${TEMPORAL}-atributos.fet "<?xml version=\"1.0\"?><fet version=\"6.8.5\"><Teachers_List${atributos}/></fet>")
string(REPEAT "x" 1048577 texto)
file(WRITE ${TEMPORAL}-texto.fet "<?xml version=\"1.0\"?><fet version=\"6.8.5\"><Comments>${texto}</Comments></fet>")
file(REMOVE ${TEMPORAL}-fifo.fet)
execute_process(COMMAND mkfifo ${TEMPORAL}-fifo.fet RESULT_VARIABLE r)
if(NOT r EQUAL 0)
    message(FATAL_ERROR "no se pudo crear la FIFO de prueba")
endif()
foreach(caso "hondo|anidados" "fifo|no es un archivo normal" "ancho|Teachers_List con más de 100000 elementos dentro"
             "atributos|una etiqueta de más de 65536 bytes" "texto|un texto de más de 1048576 bytes")
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 nombre)
    list(GET partes 1 mensaje)
    file(REMOVE ${salida})
    execute_process(COMMAND ${FET} ${TEMPORAL}-${nombre}.fet --salida ${salida} TIMEOUT 60
                    RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT r EQUAL 1)
        message(FATAL_ERROR "${nombre}: estado ${r}, se esperaba 1\n${out}${err}")
    endif()
    string(FIND "${err}" "${mensaje}" donde)
    if(donde EQUAL -1 OR EXISTS ${salida})
        message(FATAL_ERROR "${nombre}: el rechazo no dice '${mensaje}' o se escribió la escuela: ${err}")
    endif()
endforeach()
file(REMOVE ${TEMPORAL}.fet ${TEMPORAL}-hondo.fet ${TEMPORAL}-fifo.fet ${TEMPORAL}-ancho.fet ${TEMPORAL}-atributos.fet
     ${TEMPORAL}-texto.fet ${salida} ${TEMPORAL}-resultado.dat)
