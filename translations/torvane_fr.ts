<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Catalogue</name>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Chemin introuvable</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Accès refusé</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Trop de fichiers ouverts</translation>
    </message>
    <message>
        <source>Disk read error</source>
        <translation>Erreur de lecture du disque</translation>
    </message>
    <message>
        <source>File too large (over %L1 MB)</source>
        <translation>Fichier trop volumineux (plus de %L1&#xa0;Mo)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is an invalid integer</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas un nombre entier valide</translation>
    </message>
    <message>
        <source>cars.txt: %1</source>
        <translation>cars.txt&#xa0;: %1</translation>
    </message>
    <message>
        <source>cars.txt, line %L1: %2</source>
        <translation>cars.txt, ligne %L1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>Decades</name>
    <message>
        <source>before 1950</source>
        <translation>avant 1950</translation>
    </message>
    <message>
        <source>between 1950 and 1959</source>
        <translation>entre 1950 et 1959</translation>
    </message>
    <message>
        <source>between 1960 and 1969</source>
        <translation>entre 1960 et 1969</translation>
    </message>
    <message>
        <source>between 1970 and 1979</source>
        <translation>entre 1970 et 1979</translation>
    </message>
    <message>
        <source>between 1980 and 1989</source>
        <translation>entre 1980 et 1989</translation>
    </message>
    <message>
        <source>between 1990 and 1999</source>
        <translation>entre 1990 et 1999</translation>
    </message>
    <message>
        <source>2000, and later</source>
        <translation>2000 et après</translation>
    </message>
</context>
<context>
    <name>FileKinds</name>
    <message>
        <source>a folder</source>
        <translation>un dossier</translation>
    </message>
    <message>
        <source>a named pipe (FIFO)</source>
        <translation>un tube nommé (FIFO)</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>un périphérique</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>une socket</translation>
    </message>
    <message>
        <source>no file</source>
        <translation>aucun fichier</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>the file is empty</source>
        <translation>le fichier est vide</translation>
    </message>
    <message>
        <source>not a JPEG picture</source>
        <translation>ce n’est pas une image JPEG</translation>
    </message>
    <message>
        <source>a marker claims a length of %1, less than its own two bytes</source>
        <translation>un marqueur annonce une longueur de %1, moins que ses propres deux octets</translation>
    </message>
    <message>
        <source>it has more than %1 scans, more than any encoder writes</source>
        <translation>elle a plus de %1 passes, plus qu’aucun encodeur n’en écrit</translation>
    </message>
    <message>
        <source>it has no end within its first %1 MB</source>
        <translation>elle ne se termine pas dans ses %1 premiers Mo</translation>
    </message>
    <message>
        <source>Cannot load picture %1: %2</source>
        <translation>Impossible de charger l’image %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Unable to read image data</source>
        <translation>Impossible de lire les données de l&apos;image</translation>
    </message>
    <message>
        <source>its size of %1 x %2 pixels is too large</source>
        <translation>sa taille de %1 × %2 pixels est trop grande</translation>
    </message>
    <message>
        <source>it is %1, not a file</source>
        <translation>c’est %1, pas un fichier</translation>
    </message>
</context>
<context>
    <name>TStringGrid</name>
    <message>
        <source>%1: %2</source>
        <comment>a score cell as a screen reader reads it: its row&apos;s label, its value</comment>
        <translation>%1&#xa0;: %2</translation>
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
        <translation>Photo de la voiture</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Jouer</translation>
    </message>
    <message>
        <source>Famous roze reze.</source>
        <translation>Bolides célèbres.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Score</source>
        <comment>the score grid, as a screen reader names it</comment>
        <translation>Score</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>Correct</source>
        <translation>Juste&#xa0;!</translation>
    </message>
    <message>
        <source>False</source>
        <translation>Fausses</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Find the car make...</source>
        <translation>Quelle est la marque&#xa0;?</translation>
    </message>
    <message>
        <source>Answer list</source>
        <translation>Liste des réponses</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Model name</source>
        <translation>Nom du modèle</translation>
    </message>
    <message>
        <source>Quiz</source>
        <translation>Quiz</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Slideshow interval</source>
        <translation>Durée par photo</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Car makes quiz</source>
        <translation>Quiz des marques</translation>
    </message>
    <message>
        <source>Car models quiz</source>
        <translation>Quiz des modèles</translation>
    </message>
    <message>
        <source>Manufacturers quiz</source>
        <translation>Quiz des constructeurs</translation>
    </message>
    <message>
        <source>Production start quiz</source>
        <translation>Quiz des décennies</translation>
    </message>
    <message>
        <source>Slideshow</source>
        <translation>Diaporama</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>1,0 sec</source>
        <translation>1,0&#xa0;s</translation>
    </message>
    <message>
        <source>1,5 sec</source>
        <translation>1,5&#xa0;s</translation>
    </message>
    <message>
        <source>2,0 sec</source>
        <translation>2,0&#xa0;s</translation>
    </message>
    <message>
        <source>3,0 sec</source>
        <translation>3,0&#xa0;s</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Suivante</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Pause or resume the slideshow (P, Pause, Play/Pause)</source>
        <translation>Mettre en pause ou reprendre le diaporama (P, Pause, Lecture/Pause)</translation>
    </message>
    <message>
        <source>&quot;Torvane&quot; help</source>
        <translation>Aide de «&#xa0;Torvane&#xa0;»</translation>
    </message>
    <message>
        <source>Do do a quiz (20 questions), choose one of the 4 quizzes from the &quot;Quiz&quot; menu. Push the &quot;Start&quot; button to begin. For the car picture displayed, choose the make, model, manufacturer, or decade where the production of the car model began from the combobox, and push the &quot;Answer&quot; button. To display the next car picture push the &quot;Question&quot; button.<byte value="xd"/>
To run the slideshow, select a time interval from the &quot;Options&quot; menu, then choose &quot;Slideshow&quot; from the &quot;Quiz&quot; menu.</source>
        <translation>Pour faire un quiz (20 questions), choisis l’un des 4 quiz dans le menu «&#xa0;Quiz&#xa0;». Appuie sur «&#xa0;Jouer&#xa0;» pour commencer. Pour la voiture affichée, choisis dans la liste sa marque, son modèle, son constructeur ou la décennie où sa production a commencé, puis appuie sur «&#xa0;Répondre&#xa0;». Pour passer à la voiture suivante, appuie sur «&#xa0;Suivante&#xa0;».<byte value="xd"/>
Pour lancer le diaporama, choisis une durée dans le menu «&#xa0;Options&#xa0;», puis «&#xa0;Diaporama&#xa0;» dans le menu «&#xa0;Quiz&#xa0;».</translation>
    </message>
    <message>
        <source>About &quot;Torvane&quot;</source>
        <translation>À propos de «&#xa0;Torvane&#xa0;»</translation>
    </message>
    <message>
        <source>Famous roze reze (plus slideshow).<byte value="xd"/>
<byte value="xd"/>
Version 1.0, a picture quiz about famous cars, built on Qt %1.</source>
        <translation>Bolides célèbres (avec diaporama).<byte value="xd"/>
<byte value="xd"/>
Version 1.0, un quiz en images sur des voitures célèbres, réalisé avec Qt %1.</translation>
    </message>
    <message>
        <source>The slideshow has been terminated by the user.</source>
        <translation>Tu as arrêté le diaporama.</translation>
    </message>
    <message>
        <source>Question %L1 of %L2</source>
        <translation>Question %L1 sur %L2</translation>
    </message>
    <message>
        <source>False!</source>
        <translation>Faux&#xa0;!</translation>
    </message>
    <message>
        <source>%1, %L2 of %L3 correct, score %L4%</source>
        <translation>%1 Score&#xa0;: %L2 sur %L3, soit %L4&#xa0;%</translation>
    </message>
    <message>
        <source>Quiz end</source>
        <translation>Fin du quiz</translation>
    </message>
    <message>
        <source>All cars have been done. Quiz terminated.</source>
        <translation>Toutes les voitures sont passées. Le quiz est terminé.</translation>
    </message>
    <message>
        <source>All cars have been shown. Slideshow terminated.</source>
        <translation>Toutes les voitures ont été montrées. Le diaporama est terminé.</translation>
    </message>
    <message>
        <source>Slide %L1 of %L2</source>
        <translation>Photo %L1 sur %L2</translation>
    </message>
    <message>
        <source>%1, slide %L2 of %L3</source>
        <translation>%1, photo %L2 sur %L3</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Erreur de fichier</translation>
    </message>
    <message>
        <source>Picture file %1 not found!</source>
        <translation>Fichier image %1 introuvable&#xa0;!</translation>
    </message>
    <message>
        <source>Slideshow end</source>
        <translation>Fin du diaporama</translation>
    </message>
    <message>
        <source>Slideshow paused</source>
        <translation>Diaporama en pause</translation>
    </message>
    <message>
        <source>Slideshow resumed</source>
        <translation>Le diaporama reprend</translation>
    </message>
    <message>
        <source>Find the car make</source>
        <translation>Quelle est la marque&#xa0;?</translation>
    </message>
    <message>
        <source>Find the car model</source>
        <translation>Quel est le modèle&#xa0;?</translation>
    </message>
    <message>
        <source>Find the car manufacturer</source>
        <translation>Qui fabrique cette voiture&#xa0;?</translation>
    </message>
    <message>
        <source>Find this model&apos;s production start decade</source>
        <translation>De quelle décennie date ce modèle&#xa0;?</translation>
    </message>
    <message>
        <source>Correct</source>
        <comment>the score grid&apos;s count of correct answers</comment>
        <translation>Justes</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>%1, 1 answer</source>
        <translation>%1, 1 réponse</translation>
    </message>
    <message>
        <source>%1, %L2 answers</source>
        <translation>%1, %L2 réponses</translation>
    </message>
    <message>
        <source>Question %L1 of %L2. %3</source>
        <translation>Question %L1 sur %L2. %3</translation>
    </message>
    <message>
        <source>Quiz over: %L1 of %L2 correct, score %L3%. Choose a quiz with Control 1 to 4.</source>
        <translation>Quiz terminé&#xa0;: score de %L1 sur %L2, soit %L3&#xa0;%. Choisis un quiz avec Contrôle 1 à 4.</translation>
    </message>
    <message>
        <source>Quiz over: no question could be asked. Choose a quiz with Control 1 to 4.</source>
        <translation>Quiz terminé&#xa0;: aucune question n’a pu être posée. Choisis un quiz avec Contrôle 1 à 4.</translation>
    </message>
    <message>
        <source>Slideshow over: every car has been shown. Choose a quiz with Control 1 to 4.</source>
        <translation>Diaporama terminé&#xa0;: toutes les voitures ont été montrées. Choisis un quiz avec Contrôle 1 à 4.</translation>
    </message>
    <message>
        <source>Slideshow stopped at slide %L1 of %L2. Choose a quiz with Control 1 to 4.</source>
        <translation>Diaporama arrêté à la photo %L1 sur %L2. Choisis un quiz avec Contrôle 1 à 4.</translation>
    </message>
    <message>
        <source>Slideshow stopped before its first slide. Choose a quiz with Control 1 to 4.</source>
        <translation>Diaporama arrêté avant sa première photo. Choisis un quiz avec Contrôle 1 à 4.</translation>
    </message>
</context>
</TS>
