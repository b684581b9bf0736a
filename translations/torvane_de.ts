<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Catalogue</name>
    <message>
        <source>File not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk read error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File too large (over %L1 MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is an invalid integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cars.txt: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cars.txt, line %L1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Decades</name>
    <message>
        <source>before 1950</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>between 1950 and 1959</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>between 1960 and 1969</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>between 1970 and 1979</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>between 1980 and 1989</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>between 1990 and 1999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2000, and later</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileKinds</name>
    <message>
        <source>a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a named pipe (FIFO)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a JPEG picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a marker claims a length of %1, less than its own two bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has more than %1 scans, more than any encoder writes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has no end within its first %1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot load picture %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its size of %1 x %2 pixels is too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is %1, not a file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfCars</name>
    <message>
        <source>Torvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Car picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Famous roze reze.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Score</source>
        <comment>the score grid, as a screen reader names it</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>False</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the car make...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quiz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slideshow interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Car makes quiz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Car models quiz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manufacturers quiz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Production start quiz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slideshow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1,0 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1,5 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2,0 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3,0 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause or resume the slideshow (P, Pause, Play/Pause)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Torvane&quot; help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do do a quiz (20 questions), choose one of the 4 quizzes from the &quot;Quiz&quot; menu. Push the &quot;Start&quot; button to begin. For the car picture displayed, choose the make, model, manufacturer, or decade where the production of the car model began from the combobox, and push the &quot;Answer&quot; button. To display the next car picture push the &quot;Question&quot; button.<byte value="xd"/>
To run the slideshow, select a time interval from the &quot;Options&quot; menu, then choose &quot;Slideshow&quot; from the &quot;Quiz&quot; menu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About &quot;Torvane&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Famous roze reze (plus slideshow).<byte value="xd"/>
<byte value="xd"/>
Version 1.0, a picture quiz about famous cars, built on Qt %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slideshow has been terminated by the user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question %L1 of %L2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>False!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %L2 of %L3 correct, score %L4%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quiz end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All cars have been done. Quiz terminated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All cars have been shown. Slideshow terminated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slide %L1 of %L2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, slide %L2 of %L3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture file %1 not found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slideshow end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slideshow paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slideshow resumed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the car make</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the car model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the car manufacturer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find this model&apos;s production start decade</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
