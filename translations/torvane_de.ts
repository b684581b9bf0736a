<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Catalogue</name>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Pfad nicht gefunden</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>Disk read error</source>
        <translation>Lesefehler auf dem Datenträger</translation>
    </message>
    <message>
        <source>File too large (over %L1 MB)</source>
        <translation>Datei zu groß (über %L1 MB)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is an invalid integer</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>cars.txt: %1</source>
        <translation>cars.txt: %1</translation>
    </message>
    <message>
        <source>cars.txt, line %L1: %2</source>
        <translation>cars.txt, Zeile %L1: %2</translation>
    </message>
</context>
<context>
    <name>Decades</name>
    <message>
        <source>before 1950</source>
        <translation>vor 1950</translation>
    </message>
    <message>
        <source>between 1950 and 1959</source>
        <translation>zwischen 1950 und 1959</translation>
    </message>
    <message>
        <source>between 1960 and 1969</source>
        <translation>zwischen 1960 und 1969</translation>
    </message>
    <message>
        <source>between 1970 and 1979</source>
        <translation>zwischen 1970 und 1979</translation>
    </message>
    <message>
        <source>between 1980 and 1989</source>
        <translation>zwischen 1980 und 1989</translation>
    </message>
    <message>
        <source>between 1990 and 1999</source>
        <translation>zwischen 1990 und 1999</translation>
    </message>
    <message>
        <source>2000, and later</source>
        <translation>2000 und später</translation>
    </message>
</context>
<context>
    <name>FileKinds</name>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a named pipe (FIFO)</source>
        <translation>eine benannte Pipe (FIFO)</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>no file</source>
        <translation>keine Datei</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>not a JPEG picture</source>
        <translation>es ist kein JPEG-Bild</translation>
    </message>
    <message>
        <source>a marker claims a length of %1, less than its own two bytes</source>
        <translation>eine Marke gibt die Länge %1 an, weniger als ihre eigenen zwei Bytes</translation>
    </message>
    <message>
        <source>it has more than %1 scans, more than any encoder writes</source>
        <translation>es hat mehr als %1 Scans, mehr als ein Encoder je schreibt</translation>
    </message>
    <message>
        <source>it has no end within its first %1 MB</source>
        <translation>es endet nicht innerhalb seiner ersten %1 MB</translation>
    </message>
    <message>
        <source>Cannot load picture %1: %2</source>
        <translation>Bild %1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>Unable to read image data</source>
        <translation>Die Bilddaten konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>its size of %1 x %2 pixels is too large</source>
        <translation>seine Größe von %1 × %2 Pixeln ist zu groß</translation>
    </message>
    <message>
        <source>it is %1, not a file</source>
        <translation>es ist %1, keine Datei</translation>
    </message>
</context>
<context>
    <name>TStringGrid</name>
    <message>
        <source>%1: %2</source>
        <comment>a score cell as a screen reader reads it: its row&apos;s label, its value</comment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>TfCars</name>
    <message>
        <source>Torvane</source>
        <translation>Torvane</translation>
    </message>
    <message>
        <source>Car picture</source>
        <translation>Bild des Autos</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Famous roze reze.</source>
        <translation>Berühmte Flitzer.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Score</source>
        <comment>the score grid, as a screen reader names it</comment>
        <translation>Punktestand</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>Fragen</translation>
    </message>
    <message>
        <source>Correct</source>
        <translation>Richtig!</translation>
    </message>
    <message>
        <source>False</source>
        <translation>Falsch</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Quote</translation>
    </message>
    <message>
        <source>Find the car make...</source>
        <translation>Welche Marke ist das?</translation>
    </message>
    <message>
        <source>Answer list</source>
        <translation>Antwortliste</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Model name</source>
        <translation>Modellname</translation>
    </message>
    <message>
        <source>Quiz</source>
        <translation>Quiz</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Slideshow interval</source>
        <translation>Anzeigedauer</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Car makes quiz</source>
        <translation>Marken-Quiz</translation>
    </message>
    <message>
        <source>Car models quiz</source>
        <translation>Modell-Quiz</translation>
    </message>
    <message>
        <source>Manufacturers quiz</source>
        <translation>Hersteller-Quiz</translation>
    </message>
    <message>
        <source>Production start quiz</source>
        <translation>Jahrzehnte-Quiz</translation>
    </message>
    <message>
        <source>Slideshow</source>
        <translation>Diashow</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>1,0 sec</source>
        <translation>1,0 Sek.</translation>
    </message>
    <message>
        <source>1,5 sec</source>
        <translation>1,5 Sek.</translation>
    </message>
    <message>
        <source>2,0 sec</source>
        <translation>2,0 Sek.</translation>
    </message>
    <message>
        <source>3,0 sec</source>
        <translation>3,0 Sek.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über Torvane</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Pause or resume the slideshow (P, Pause, Play/Pause)</source>
        <translation>Diashow anhalten oder fortsetzen (P, Pause, Play/Pause)</translation>
    </message>
    <message>
        <source>&quot;Torvane&quot; help</source>
        <translation>Hilfe zu „Torvane“</translation>
    </message>
    <message>
        <source>Do do a quiz (20 questions), choose one of the 4 quizzes from the &quot;Quiz&quot; menu. Push the &quot;Start&quot; button to begin. For the car picture displayed, choose the make, model, manufacturer, or decade where the production of the car model began from the combobox, and push the &quot;Answer&quot; button. To display the next car picture push the &quot;Question&quot; button.<byte value="xd"/>
To run the slideshow, select a time interval from the &quot;Options&quot; menu, then choose &quot;Slideshow&quot; from the &quot;Quiz&quot; menu.</source>
        <translation>Für ein Quiz (20 Fragen) wähle eines der 4 Quizze im Menü „Quiz“. Drücke „Start“, um zu beginnen. Wähle zum gezeigten Auto aus der Liste die Marke, das Modell, den Hersteller oder das Jahrzehnt, in dem seine Produktion begann, und drücke „Prüfen“. Zum nächsten Auto geht es mit „Weiter“.<byte value="xd"/>
Für die Diashow wähle im Menü „Optionen“ eine Anzeigedauer und dann „Diashow“ im Menü „Quiz“.</translation>
    </message>
    <message>
        <source>About &quot;Torvane&quot;</source>
        <translation>Über „Torvane“</translation>
    </message>
    <message>
        <source>Famous roze reze (plus slideshow).<byte value="xd"/>
<byte value="xd"/>
Version 1.0, a picture quiz about famous cars, built on Qt %1.</source>
        <translation>Berühmte Flitzer (mit Diashow).<byte value="xd"/>
<byte value="xd"/>
Version 1.0, ein Bilderquiz über berühmte Autos, gebaut mit Qt %1.</translation>
    </message>
    <message>
        <source>The slideshow has been terminated by the user.</source>
        <translation>Du hast die Diashow beendet.</translation>
    </message>
    <message>
        <source>Question %L1 of %L2</source>
        <translation>Frage %L1 von %L2</translation>
    </message>
    <message>
        <source>False!</source>
        <translation>Falsch!</translation>
    </message>
    <message>
        <source>%1, %L2 of %L3 correct, score %L4%</source>
        <translation>%1 %L2 von %L3 richtig, Quote %L4&#xa0;%</translation>
    </message>
    <message>
        <source>Quiz end</source>
        <translation>Quiz zu Ende</translation>
    </message>
    <message>
        <source>All cars have been done. Quiz terminated.</source>
        <translation>Alle Autos waren dran. Das Quiz ist zu Ende.</translation>
    </message>
    <message>
        <source>All cars have been shown. Slideshow terminated.</source>
        <translation>Alle Autos wurden gezeigt. Die Diashow ist zu Ende.</translation>
    </message>
    <message>
        <source>Slide %L1 of %L2</source>
        <translation>Bild %L1 von %L2</translation>
    </message>
    <message>
        <source>%1, slide %L2 of %L3</source>
        <translation>%1, Bild %L2 von %L3</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Dateifehler</translation>
    </message>
    <message>
        <source>Picture file %1 not found!</source>
        <translation>Bilddatei %1 nicht gefunden!</translation>
    </message>
    <message>
        <source>Slideshow end</source>
        <translation>Diashow zu Ende</translation>
    </message>
    <message>
        <source>Slideshow paused</source>
        <translation>Diashow angehalten</translation>
    </message>
    <message>
        <source>Slideshow resumed</source>
        <translation>Diashow läuft weiter</translation>
    </message>
    <message>
        <source>Find the car make</source>
        <translation>Welche Marke ist das?</translation>
    </message>
    <message>
        <source>Find the car model</source>
        <translation>Welches Modell ist das?</translation>
    </message>
    <message>
        <source>Find the car manufacturer</source>
        <translation>Wer stellt dieses Auto her?</translation>
    </message>
    <message>
        <source>Find this model&apos;s production start decade</source>
        <translation>In welchem Jahrzehnt kam es heraus?</translation>
    </message>
    <message>
        <source>Correct</source>
        <comment>the score grid&apos;s count of correct answers</comment>
        <translation>Richtig</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>%1, 1 answer</source>
        <translation>%1, 1 Antwort</translation>
    </message>
    <message>
        <source>%1, %L2 answers</source>
        <translation>%1, %L2 Antworten</translation>
    </message>
    <message>
        <source>Question %L1 of %L2. %3</source>
        <translation>Frage %L1 von %L2. %3</translation>
    </message>
    <message>
        <source>Quiz over: %L1 of %L2 correct, score %L3%. Choose a quiz with Control 1 to 4.</source>
        <translation>Quiz vorbei: %L1 von %L2 richtig, Quote %L3&#xa0;%. Wähle ein Quiz mit Steuerung 1 bis 4.</translation>
    </message>
    <message>
        <source>Quiz over: no question could be asked. Choose a quiz with Control 1 to 4.</source>
        <translation>Quiz vorbei: Es konnte keine Frage gestellt werden. Wähle ein Quiz mit Steuerung 1 bis 4.</translation>
    </message>
    <message>
        <source>Slideshow over: every car has been shown. Choose a quiz with Control 1 to 4.</source>
        <translation>Diashow vorbei: Alle Autos wurden gezeigt. Wähle ein Quiz mit Steuerung 1 bis 4.</translation>
    </message>
    <message>
        <source>Slideshow stopped at slide %L1 of %L2. Choose a quiz with Control 1 to 4.</source>
        <translation>Diashow bei Bild %L1 von %L2 beendet. Wähle ein Quiz mit Steuerung 1 bis 4.</translation>
    </message>
    <message>
        <source>Slideshow stopped before its first slide. Choose a quiz with Control 1 to 4.</source>
        <translation>Diashow vor dem ersten Bild beendet. Wähle ein Quiz mit Steuerung 1 bis 4.</translation>
    </message>
</context>
</TS>
