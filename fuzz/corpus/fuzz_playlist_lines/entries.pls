[playlist]
File2=sub/b.wav
File1=a.mp3
Title1=A
